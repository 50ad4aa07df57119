// libemf2svg, which reads enhanced metafiles for us, tears fontconfig down
// (FcFini) after some text records, while Qt keeps using it; fontconfig then
// aborts the program. Fontconfig's state lives for the whole process here, so
// its teardown is a no-op: this definition takes the place of the library's.
extern "C" void FcFini(void) {}
