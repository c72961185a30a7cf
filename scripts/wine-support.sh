# wine-support.sh - sourced by the scripts: can this machine run the 32-bit programs, and how?
#
# 32-bit Windows programs need 32-bit Wine, which needs i386 code to run. A kernel with
# IA-32 emulation runs it natively; one without it ("32-bit emulation disabled" in dmesg)
# runs it only through QEMU's user-mode emulator, which scripts/setup-qemu-i386.sh
# registers with the kernel's binfmt_misc. Where neither works, only 64-bit Wine runs.
can_run_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# How 32-bit code runs here: "native", "emulated" or "none".
i386_mode() {
  if ! can_run_32bit; then
    echo none
  elif head -1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null | grep -qx enabled; then
    echo emulated
  else
    echo native
  fi
}

# The emulator's own words, for the logs: "qemu-i386 version 10.0.2 (...)".
i386_emulator_version() {
  local interpreter
  interpreter=$(sed -n 's/^interpreter //p' /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)
  [ -n "$interpreter" ] && "$interpreter" --version 2>/dev/null | head -1
}
