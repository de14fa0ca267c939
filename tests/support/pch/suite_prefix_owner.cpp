// Owns the suites' precompiled header: the suites reuse the one this target
// builds, so it is compiled with exactly their options.
int main() {
  return 0;
}
