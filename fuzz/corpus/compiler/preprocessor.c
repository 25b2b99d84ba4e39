#include "none.h"
#define A 1 + \
  2
#define B A * 'x' - '\0'
/* a comment
   over lines */ int x[B], *p, q[];
#undef A
F(a, b){ int n; n = a != b; x += 2 - -n; if (!(a && b || ~n)) f_Win(1); }
