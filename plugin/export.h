// export.h - how an export is declared. Include first in every file that defines one.
//
// The ABI, once: C linkage, cdecl, exported by undecorated name. On Windows the .def
// file of each DLL is the export list (names and ordinals); natively the build hides
// every symbol and this macro shows the eleven exports again.
#pragma once

#include "quorvel.h"

#if defined(_WIN32)
#define QUORVEL_VISIBLE
#elif defined(__GNUC__)
#define QUORVEL_VISIBLE __attribute__((visibility("default")))
#else
#define QUORVEL_VISIBLE
#endif

// A 32-bit host built with another compiler may call us with the stack aligned to 4
// bytes only; code that spills SSE registers to aligned slots would then fault. The
// toolchain happens to realign by default, but the guarantee must not hang on that.
#if defined(__GNUC__) && defined(__i386__)
#define QUORVEL_ALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define QUORVEL_ALIGN_STACK
#endif

#define QUORVEL_EXPORT extern "C" QUORVEL_VISIBLE QUORVEL_ALIGN_STACK int32_t QUORVEL_CALL
