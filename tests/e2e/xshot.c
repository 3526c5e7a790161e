/* Writes a rectangle of an X window (or of the root window) as a binary PPM picture, for the
   end-to-end tests: Xvfb has no screenshot tool of its own. Usage:
   vort-xshot WINDOW-ID|root X Y WIDTH HEIGHT OUT.ppm */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The 8-bit value of one colour channel of a pixel, given the channel's mask. */
static unsigned channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    unsigned long value = (pixel >> shift) & mask;
    return mask ? (unsigned)(value * 255 / mask) : 0;
}

int main(int argc, char **argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: vort-xshot WINDOW-ID|root X Y WIDTH HEIGHT OUT.ppm\n");
        return 2;
    }
    /* A server busy with a show drawing flat out can turn a connection away: try for 5 seconds. */
    Display *display = NULL;
    for (int tries = 0; !display && tries < 50; tries++) {
        display = XOpenDisplay(NULL);
        if (!display)
            usleep(100000);
    }
    if (!display) {
        fprintf(stderr, "vort-xshot: no display\n");
        return 1;
    }
    Window window = strcmp(argv[1], "root") == 0 ? DefaultRootWindow(display) : (Window)strtoul(argv[1], NULL, 0);
    int x = atoi(argv[2]), y = atoi(argv[3]), width = atoi(argv[4]), height = atoi(argv[5]);
    XImage *image = XGetImage(display, window, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "vort-xshot: cannot read %dx%d at %d,%d of window %s\n", width, height, x, y, argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    FILE *out = fopen(argv[6], "wb");
    if (!out) {
        fprintf(stderr, "vort-xshot: cannot write %s\n", argv[6]);
        return 1;
    }
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            unsigned long pixel = XGetPixel(image, col, row);
            unsigned char rgb[3] = {(unsigned char)channel(pixel, image->red_mask),
                                    (unsigned char)channel(pixel, image->green_mask),
                                    (unsigned char)channel(pixel, image->blue_mask)};
            fwrite(rgb, 1, 3, out);
        }
    int failed = fclose(out) != 0;
    XDestroyImage(image);
    XCloseDisplay(display);
    return failed;
}
