// vort-pngstats: brightness figures of a rectangle of a PNG picture for the end-to-end scripts.
//   vort-pngstats FILE X0 Y0 X1 Y1 [OTHER]
// prints, over columns X0..X1-1 and rows Y0..Y1-1 (top row 0), the mean red, green and blue, the
// largest channel value and the share of white pixels (every channel 250 or more); with OTHER, a
// sixth figure: the mean absolute channel difference from the same rectangle of OTHER.
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

static bool readPicture(const char *path, Picture *picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = (int)image.width;
    picture->height = (int)image.height;
    picture->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
}

int main(int argc, char **argv)
{
    if (argc != 6 && argc != 7) {
        fprintf(stderr, "usage: vort-pngstats FILE X0 Y0 X1 Y1 [OTHER]\n");
        return 2;
    }
    Picture a, b;
    if (!readPicture(argv[1], &a) || (argc == 7 && !readPicture(argv[6], &b))) {
        fprintf(stderr, "vort-pngstats: cannot read the pictures\n");
        return 2;
    }
    int x0 = atoi(argv[2]), y0 = atoi(argv[3]), x1 = atoi(argv[4]), y1 = atoi(argv[5]);
    bool sameSize = argc == 6 || (a.width == b.width && a.height == b.height);
    if (x0 < 0 || y0 < 0 || x1 > a.width || y1 > a.height || x0 >= x1 || y0 >= y1 || !sameSize) {
        fprintf(stderr, "vort-pngstats: rectangle outside the picture or sizes differ\n");
        return 2;
    }
    double sum[3] = {0, 0, 0}, difference = 0;
    int largest = 0;
    long white = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const unsigned char *p = &a.rgb[((size_t)y * a.width + x) * 3];
            white += p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
            for (int c = 0; c < 3; c++) {
                size_t at = ((size_t)y * a.width + x) * 3 + c;
                sum[c] += a.rgb[at];
                largest = a.rgb[at] > largest ? a.rgb[at] : largest;
                if (argc == 7)
                    difference += abs(a.rgb[at] - b.rgb[at]);
            }
        }
    double n = (double)(x1 - x0) * (y1 - y0);
    printf("%.2f %.2f %.2f %d %.4f", sum[0] / n, sum[1] / n, sum[2] / n, largest, white / n);
    if (argc == 7)
        printf(" %.2f", difference / (3 * n));
    printf("\n");
    return 0;
}
