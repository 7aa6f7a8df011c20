// Fontconfig's caches live until the process ends and are never freed; the leak checker is told to expect them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
