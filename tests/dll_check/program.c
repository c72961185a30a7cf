/* A console program, linked as the probe is, whose manifest is built in under a DLL's
   resource ID (2): Windows reads a program's manifest from ID 1 only, so the check must
   refuse it. */
int main(void) { return 0; }
