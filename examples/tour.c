/* A handle from a locale string, a linguistic comparison, a conversion and a sum. */
#include <stdio.h>
#include <string.h>

#include <velmnt23/velmnt23.h>

int main(void) {
    LangId german;
    NlsStatus status;
    char month[32];
    const char *text = "Stra\xdf" "e"; /* in WE8ISO8859P1 */
    uint8_t ebcdic[16], a[LNM_MAX_LENGTH], b[LNM_MAX_LENGTH], sum[LNM_MAX_LENGTH];
    uint32_t alen = sizeof a, blen = sizeof b, slen = sizeof sum, n, consumed, i;
    char shown[45];

    memset(&status, 0, sizeof status);
    if (!lihlntoid("GERMAN_GERMANY.WE8ISO8859P1", 27, &german)) return 1;
    lihlinfo(&german, 14, month, sizeof month); /* item 14: the first month's name */
    printf("first month: %s\n", month);

    /* Under XGERMAN the sharp s sorts as "ss". */
    lipsset(lipsget("XGERMAN", 7, german.language, NULL), &german);
    printf("Strasse vs Stra\\xdfe: %d\n", (int)lincmp("Strasse", 7, text, 6, &german, &status));

    n = ligcnv(ebcdic, lihchtoid("WE8EBCDIC37", 11), sizeof ebcdic, text,
               lihchtoid("WE8ISO8859P1", 12), 6, &status);
    printf("in WE8EBCDIC37:");
    for (i = 0; i < n; ++i) printf(" %02X", ebcdic[i]);
    printf("\n");

    lnmcpn("123.45", 6, a, &alen, 0, 0, 0, 0, &consumed, NULL);
    lnmcpn("-0.45", 5, b, &blen, 0, 0, 0, 0, &consumed, NULL);
    lnmqaos(a, (int32_t)alen, b, (int32_t)blen, sum, &slen, 0);
    lnmnuc(sum, (int32_t)slen, shown, 44, NULL);
    shown[44] = '\0';
    printf("123.45 + -0.45 = %s\n", shown + strspn(shown, " "));
    return 0;
}
