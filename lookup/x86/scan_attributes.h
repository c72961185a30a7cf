// scan_attributes.h - the attributes every vector scan function carries; included by the
// kernel files only, and undefined again at the end of scan_steps.h.
//
// The kernels read whole aligned blocks, some bytes of which lie before the text or after
// its NUL (scan_steps.h says why that cannot fault). Those reads lie outside the C++
// abstract machine, so the kernels are kept away from AddressSanitizer, which would report
// them although the hardware cannot fault.
#if defined(__clang__) || defined(__GNUC__)
#define QS_NO_ASAN __attribute__((no_sanitize_address))
#define QS_UNROLL _Pragma("GCC unroll 4")
#else
#define QS_NO_ASAN
#define QS_UNROLL
#endif

// A 32-bit caller may hand us a stack aligned to 4 bytes only, and a spilled vector needs
// 16 to 64, so on i386 the entry realigns the stack itself.
#if defined(__i386__) && (defined(__GNUC__) || defined(__clang__))
#define QS_ENTRY __attribute__((force_align_arg_pointer))
#else
#define QS_ENTRY
#endif
