/* The Ogg Vorbis decoder the mixer uses, compiled once here (CMakeLists.txt builds this file with
   the decoder's own warnings off; our code includes only its declarations). */
#include <alloca.h>
#include <assert.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A damaged stream's header sizes reach the decoder's allocations unchecked: a negative count
   becomes a size of exabytes, a codebook may claim a gigabyte. One allocation larger than any
   real stream needs fails instead, which the decoder meets as running out of memory (the
   music's whole decoder is about 180 KB), and what it gets is zeroed, since on that path it
   frees every entry of a list it had not yet filled. Its own arena option is no help: there a
   negative size passes the check and moves the arena's end backwards. The one list it walks
   without checking it was made, the comments, the mixer checks against the file first. */
static void* VzVorbisMalloc(size_t size) {
    return size > ((size_t)16 << 20) ? NULL : calloc(1, size);
}
#define malloc(size) VzVorbisMalloc(size)

#include <stb_vorbis.h>
