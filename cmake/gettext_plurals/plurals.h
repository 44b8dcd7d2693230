/* The plurals both programs print, and the counts they print them for. */
static const char* const kPlurals[][3] = {
    /* name, singular, plural */
    {"msg_files", "%llu file", "%llu files"},
    {"msg_folders", "%llu folder deleted", "%llu folders deleted"},
};
static const unsigned long long kCounts[] = {
    0, 1, 2, 3, 4, 5, 7, 11, 12, 14, 21, 22, 25, 101, 102, 111, 1000, 1000000,
    2147483648ull, 4294967295ull, 4294967296ull, 4294967297ull, 9223372036854775808ull,
    18446744073709551615ull};
