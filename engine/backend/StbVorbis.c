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
   without checking it was made, the comments, the mixer checks against the file first.

   On some broken setups it also returns without freeing what it had set aside for a codebook:
   while a stream is being opened (VzVorbisTrackOpening), what it allocates on this thread is
   noted, and a failed opening frees what it left (VzVorbisEndOpening). */
static _Thread_local void** opening;
static _Thread_local size_t openingCount, openingRoom;
static _Thread_local int tracking;

static void* VzVorbisMalloc(size_t size) {
    void* p = size > ((size_t)16 << 20) ? NULL : calloc(1, size);
    if (!p || !tracking) return p;
    if (openingCount == openingRoom) {
        const size_t room = openingRoom ? openingRoom * 2 : 64;
        void** grown = (void**)realloc(opening, room * sizeof *grown);
        if (!grown) {
            free(p);
            return NULL;
        }
        opening = grown;
        openingRoom = room;
    }
    opening[openingCount++] = p;
    return p;
}

static void VzVorbisFree(void* p) {
    if (p && tracking) {
        for (size_t i = 0; i < openingCount; ++i) {
            if (opening[i] == p) {
                opening[i] = opening[--openingCount];
                break;
            }
        }
    }
    free(p);
}

void VzVorbisTrackOpening(void) {
    tracking = 1;
    openingCount = 0;
}

void VzVorbisEndOpening(int failed) {
    if (failed)
        for (size_t i = 0; i < openingCount; ++i) free(opening[i]);
    free(opening);
    opening = NULL;
    openingCount = openingRoom = 0;
    tracking = 0;
}

#define malloc(size) VzVorbisMalloc(size)
#define free(p) VzVorbisFree(p)

#include <stb_vorbis.h>
