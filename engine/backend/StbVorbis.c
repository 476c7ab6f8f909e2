/* The Ogg Vorbis decoder the mixer uses, compiled once here (CMakeLists.txt builds this file with
   the decoder's own warnings off; our code includes only its declarations). */
#include <stb_vorbis.h>
