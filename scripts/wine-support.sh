# wine-support.sh - sourced by the scripts: can this machine run the 32-bit programs?
#
# 32-bit Windows programs need 32-bit Wine, which needs a kernel that executes i386 code.
# Some kernels are built or booted without IA-32 emulation ("32-bit emulation disabled"
# in dmesg); there only 64-bit Wine runs, and the 32-bit DLLs are checked as files while
# the Windows-side tests run on the 64-bit build of the same sources.
can_run_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}
