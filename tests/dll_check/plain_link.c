/* Linked with the compiler's default options: symbol table and link time stamp kept.
   The check must refuse to pass it as a shipped file. */
__declspec(dllexport) int Answer(void) { return 42; }
