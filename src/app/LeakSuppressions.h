#pragma once
// Fontconfig keeps its caches until the process ends and never frees them; the leak checker of sanitizer builds is
// told to expect that. Included by each program's main file, once.

extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier): the checker's hook
  return "leak:libfontconfig.so\n";
}
