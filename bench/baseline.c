/* The conversion written the plain way, with stdio, as the yardstick for the
 * tool's speed: prompt, read the list, write the three headers, then per
 * station its line and per record three data lines. It handles the benchmark
 * workload only, in each of its forms (blank-free values, quotes only around
 * whole values, blanks, tabs, commas or semicolons between them), and gives
 * up with a non-zero status on anything else.
 *
 * Build: cc -O2 -o baseline bench/baseline.c -lm */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define NAME_LEN 256
/* Between a record's values: blanks, tabs, commas or semicolons, in every
 * form the workload generator writes. */
#define SEP "%*[ \t,;]"

struct station {
  char id[NAME_LEN];
  double lat, lon;
  char file[NAME_LEN];
};

static const char *const out_names[3] = {
    "hs_NDTolvane_NAVD88.IMEDS", "tp_NDTolvane_NAVD88.IMEDS",
    "watlev_NDTolvane_NAVD88.IMEDS"};
static const char *const titles[3] = {
    "% IMEDS generic format - Significant Wave Height",
    "% IMEDS generic format - Peak Wave Period",
    "% IMEDS generic format - Water Level"};
static const char *const labels[3] = {"hs (m)", "tp (s)", "watlev (m)"};

static void fail(const char *what) {
  fprintf(stderr, "baseline: %s\n", what);
  exit(1);
}

/* Drops the quotes around a value read with %s. */
static void unquote(char *s) {
  size_t n = strlen(s);
  if (n >= 2 && (s[0] == '\'' || s[0] == '"') && s[n - 1] == s[0]) {
    memmove(s, s + 1, n - 2);
    s[n - 2] = '\0';
  }
}

/* 17 significant digits right-aligned in 20 columns, then 5 blanks: the
 * fixed rendering of a coordinate between 0.1 and 10^17. */
static void put_coordinate(FILE *f, double x) {
  int before = 0;
  double m = fabs(x);
  while (m >= 1.0) {
    m /= 10.0;
    before++;
  }
  fprintf(f, " %20.*f     ", 17 - before, x);
}

int main(void) {
  char name[NAME_LEN], line[1024];
  int n, i, k;
  FILE *list, *out[3];
  struct station *st;

  printf(" Enter the name of the station list.\r\n");
  if (scanf("%255s", name) != 1) fail("no list name");
  unquote(name);

  list = fopen(name, "r");
  if (!list) fail("cannot open the station list");
  if (fscanf(list, "%d", &n) != 1) fail("no station count");
  if (!fgets(line, sizeof line, list) || !fgets(line, sizeof line, list))
    fail("no heading line");
  st = malloc((n > 0 ? (size_t)n : 1) * sizeof *st);
  if (!st) fail("out of memory");
  for (i = 0; i < n; i++) {
    if (fscanf(list, "%255s %lf %lf %255s", st[i].id, &st[i].lat, &st[i].lon,
               st[i].file) != 4)
      fail("bad station record");
    unquote(st[i].id);
    unquote(st[i].file);
  }
  fclose(list);

  for (k = 0; k < 3; k++) {
    out[k] = fopen(out_names[k], "wb");
    if (!out[k]) fail("cannot create an output file");
    fprintf(out[k], " %s\r\n", titles[k]);
    fprintf(out[k], " %% year month day hour min sec %s\r\n", labels[k]);
    fprintf(out[k], " ND_Tolvane UTC NAVD88\r\n");
  }

  for (i = 0; i < n; i++) {
    FILE *data;
    int nt, j, y, mo, d, h, mi, s;
    double hs, tm, tp, wl;
    char stamp[NAME_LEN];

    printf(" Processing station ID:  %11d %s\r\n", i + 1, st[i].id);
    for (k = 0; k < 3; k++) {
      fprintf(out[k], " %s", st[i].id);
      put_coordinate(out[k], st[i].lat);
      put_coordinate(out[k], st[i].lon);
      fprintf(out[k], "\r\n");
    }

    data = fopen(st[i].file, "r");
    if (!data) fail("cannot open a data file");
    if (fscanf(data, "%d", &nt) != 1) fail("no record count");
    if (!fgets(line, sizeof line, data) || !fgets(line, sizeof line, data))
      fail("no heading line");
    for (j = 0; j < nt; j++) {
      if (fscanf(data,
                 " %255[^ \t,;\r\n]" SEP "%d" SEP "%d" SEP "%d" SEP "%d" SEP "%d" SEP
                 "%d" SEP "%lf" SEP "%lf" SEP "%lf" SEP "%lf",
                 stamp, &y, &mo, &d, &h, &mi, &s, &hs, &tm, &tp, &wl) != 11)
        fail("bad data record");
      fprintf(out[0], "%6d%6d%6d%6d%6d%6d%14.4f\r\n", y, mo, d, h, mi, s, hs);
      fprintf(out[1], "%6d%6d%6d%6d%6d%6d%14.4f\r\n", y, mo, d, h, mi, s, tp);
      fprintf(out[2], "%6d%6d%6d%6d%6d%6d%14.4f\r\n", y, mo, d, h, mi, s, wl);
    }
    fclose(data);
  }

  for (k = 0; k < 3; k++)
    if (fclose(out[k]) != 0) fail("cannot write an output file");
  free(st);
  return 0;
}
