#ifndef COMPOSE_THROUGH_C_H
#define COMPOSE_THROUGH_C_H

#ifdef __cplusplus
extern "C" {
#endif

/* Prints a statement composed through the C interface; returns 0 on success. */
int compose_through_c(void);

#ifdef __cplusplus
}
#endif

#endif
