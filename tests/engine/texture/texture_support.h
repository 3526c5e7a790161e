// Shared pieces of the texture tests: the GL context opened once, JPEG fixtures written with
// libjpeg into a temporary folder, and GL image read-back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Opens the 256 x 256 test context once; startup makes its default textures on the way.
void openTextureContext();
// vortLoadingSteps right after the context (and startup's default textures) came up.
int loadingStepsAtStartup();

// A path inside this test program's temporary folder.
std::string fixturePath(const std::string &name);
// Writes a width x height JPEG of 1 (grey) or 3 components at the best quality; colour gives the
// samples of pixel (x, y), top row first.
void writeJpeg(const std::string &path, int width, int height, int components,
               const std::function<void(int x, int y, unsigned char *sample)> &colour);
void writeBytes(const std::string &path, const std::vector<unsigned char> &bytes);
std::vector<unsigned char> readBytes(const std::string &path);

// A level of a GL texture name as RGBA bytes, with its size.
std::vector<unsigned char> readLevel(unsigned name, int level, int *width = nullptr, int *height = nullptr);
// Width of a level of the bound GL_TEXTURE_2D; 0 when the level is not defined.
int levelWidth(int level);
int levelHeight(int level);

// Whether two bytes differ by at most tolerance.
bool near(int a, int b, int tolerance);
