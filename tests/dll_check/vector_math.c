/* Compiled with -msse2 -mfpmath=sse, as a file outside the dispatched kernels might be
   by mistake: its SSE2 instructions run on every CPU, and the CPU check must name them. */
__declspec(dllexport) double Sum(const double *values, int count) {
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += values[i];
  return sum;
}
