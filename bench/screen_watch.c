// Watches the X screen for bench/startup_vs_tuxpaint.sh: starts a program in a process group of
// its own and times its screen, reading the whole root window a few milliseconds apart.
//
//   screen_watch hash                                  the hash of the screen now
//   screen_watch settle QUIET_MS LIMIT_MS -- COMMAND   the screen COMMAND settles on: the first one
//                                                      that stays QUIET_MS unchanged
//   screen_watch until HASH LIMIT_MS -- COMMAND        the time until the screen first has HASH
//
// settle and until print "MS HASH PID": the milliseconds from starting COMMAND to that screen (or
// "timeout" after LIMIT_MS), its hash and COMMAND's process id, and leave COMMAND running for the
// caller to measure and stop (kill -- -PID). COMMAND's output goes to /dev/null.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display* display;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// FNV-1a 64 of the screen's pixels.
static uint64_t screen_hash(void) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) {
    fprintf(stderr, "screen_watch: cannot read the screen\n");
    exit(1);
  }
  uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = (const unsigned char*)image->data + (size_t)y * image->bytes_per_line;
    for (int x = 0; x < image->width * image->bits_per_pixel / 8; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  XDestroyImage(image);
  return hash;
}

static pid_t start(char** command) {
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(command[0], command);
    _exit(127);
  }
  return pid;
}

static void pause_briefly(void) {
  const struct timespec t = {0, 2 * 1000 * 1000};
  nanosleep(&t, NULL);
}

int main(int argc, char** argv) {
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "screen_watch: no X display\n");
    return 1;
  }
  if (argc == 2 && strcmp(argv[1], "hash") == 0) {
    printf("%016" PRIx64 "\n", screen_hash());
    return 0;
  }
  const int settle = argc >= 6 && strcmp(argv[1], "settle") == 0;
  const int until = argc >= 6 && strcmp(argv[1], "until") == 0;
  if ((!settle && !until) || strcmp(argv[4], "--") != 0) {
    fprintf(stderr, "usage: %s hash | settle QUIET_MS LIMIT_MS -- COMMAND | until HASH LIMIT_MS -- COMMAND\n", argv[0]);
    return 2;
  }
  const double limit = atof(argv[3]);
  const double quiet = settle ? atof(argv[2]) : 0;
  const uint64_t wanted = until ? strtoull(argv[2], NULL, 16) : 0;

  uint64_t seen = screen_hash();
  const double started = now_ms();
  const pid_t pid = start(argv + 5);
  double changed = -1;  // when the screen last changed, -1 before it first does
  for (;;) {
    const double t = now_ms();
    if (t - started > limit) {
      printf("timeout %016" PRIx64 " %d\n", seen, (int)pid);
      return 0;
    }
    const uint64_t hash = screen_hash();
    if (until && hash == wanted) {
      printf("%.0f %016" PRIx64 " %d\n", t - started, hash, (int)pid);
      return 0;
    }
    if (hash != seen) {
      seen = hash;
      changed = t;
    } else if (settle && changed >= 0 && t - changed >= quiet) {
      printf("%.0f %016" PRIx64 " %d\n", changed - started, hash, (int)pid);
      return 0;
    }
    pause_briefly();
  }
}
