// The leak checker's suppressions, built into every test program: the
// allocations ncurses keeps for the life of the process are not ours.
// (A function the sanitizer runtime looks for; without the sanitizer it is
// never called.)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libncursesw\n"
         "leak:libtinfo\n"
         "leak:_nc_\n";
}
