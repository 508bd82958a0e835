/*
 * wordfreq.c - count the words of a text and print the most frequent ones.
 *
 * A small, self-contained program that serves as a sample listing: it has
 * indentation by tabs, long and short lines, comments and string literals.
 */

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TABLE_SIZE	4096	/* buckets of the hash table */
#define WORD_MAX	64	/* longest word kept */

struct word {
	char		 text[WORD_MAX];
	unsigned long	 count;
	struct word	*next;
};

static struct word *table[TABLE_SIZE];
static unsigned long distinct;

/* The classic string hash by multiplication with 31. */
static unsigned
hash(const char *s)
{
	unsigned h = 0;

	while (*s != '\0')
		h = h * 31 + (unsigned char)*s++;
	return h % TABLE_SIZE;
}

static struct word *
lookup(const char *text)
{
	unsigned	 h = hash(text);
	struct word	*w;

	for (w = table[h]; w != NULL; w = w->next)
		if (strcmp(w->text, text) == 0)
			return w;

	w = calloc(1, sizeof(*w));
	if (w == NULL) {
		fprintf(stderr, "wordfreq: out of memory\n");
		exit(1);
	}
	strncpy(w->text, text, WORD_MAX - 1);
	w->next = table[h];
	table[h] = w;
	distinct++;
	return w;
}

/*
 * Read one word: a run of letters, digits and apostrophes, folded to lower
 * case. Returns 0 at the end of the input.
 */
static int
read_word(FILE *fp, char *buf, size_t size)
{
	size_t	n = 0;
	int	c;

	while ((c = getc(fp)) != EOF && !isalnum(c) && c != '\'')
		;
	if (c == EOF)
		return 0;
	do {
		if (n + 1 < size)
			buf[n++] = (char)tolower(c);
	} while ((c = getc(fp)) != EOF && (isalnum(c) || c == '\''));
	buf[n] = '\0';
	return 1;
}

static int
by_count(const void *a, const void *b)
{
	const struct word *x = *(const struct word *const *)a;
	const struct word *y = *(const struct word *const *)b;

	if (x->count != y->count)
		return x->count < y->count ? 1 : -1;
	return strcmp(x->text, y->text);
}

static void
count_file(FILE *fp)
{
	char	buf[WORD_MAX];

	while (read_word(fp, buf, sizeof(buf)))
		lookup(buf)->count++;
}

int
main(int argc, char *argv[])
{
	struct word	**all, *w;
	unsigned long	  i, n, shown;
	int		  top = 20, arg;

	for (arg = 1; arg < argc && argv[arg][0] == '-'; arg++) {
		if (argv[arg][1] == 'n' && argv[arg][2] != '\0') {
			top = atoi(argv[arg] + 2);
		} else {
			fprintf(stderr, "usage: wordfreq [-nCOUNT] [file ...]\n");
			return 2;
		}
	}

	if (arg == argc)
		count_file(stdin);
	for (; arg < argc; arg++) {
		FILE *fp = fopen(argv[arg], "r");

		if (fp == NULL) {
			perror(argv[arg]);
			continue;
		}
		count_file(fp);
		fclose(fp);
	}

	all = malloc((distinct + 1) * sizeof(*all));
	if (all == NULL) {
		fprintf(stderr, "wordfreq: out of memory\n");
		return 1;
	}
	for (n = 0, i = 0; i < TABLE_SIZE; i++)
		for (w = table[i]; w != NULL; w = w->next)
			all[n++] = w;
	qsort(all, n, sizeof(*all), by_count);

	shown = n < (unsigned long)top ? n : (unsigned long)top;
	for (i = 0; i < shown; i++)
		printf("%7lu  %s\n", all[i]->count, all[i]->text);
	printf("%lu distinct words\n", distinct);

	free(all);
	return 0;
}
