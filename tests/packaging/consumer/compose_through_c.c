/*
 * Takes one composer through the C interface from creation to destruction, returning 1 as soon as
 * a step fails.
 */
#include "compose_through_c.h"

#include <stdio.h>
#include <string.h>
#include <tessary/tessary.h>

int compose_through_c(void) {
    static const char statement[] = "select a from b order by a";
    const char* text = NULL;
    size_t length = 0;
    tessary_composer* composer = tessary_create();
    if (composer == NULL) return 1;
    if (tessary_set_text(composer, "SQLInputString", statement, strlen(statement)) != TESSARY_OK ||
        tessary_set_flag(composer, "SQLNoWait", -1) != TESSARY_OK ||
        tessary_get_text(composer, "SQLOutputString", &text, &length) != TESSARY_OK) {
        /* The message is asked of the composer, so it is printed before the composer is destroyed. */
        fprintf(stderr, "C interface: %s\n", tessary_last_error(composer));
        tessary_destroy(composer);
        return 1;
    }
    /* Printed by length, so no terminating NUL is relied on. */
    printf("C: %.*s\n", (int)length, text);
    printf("C: library %s\n", tessary_version());
    tessary_destroy(composer);
    return 0;
}
