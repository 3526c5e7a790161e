// Placeholder asset list: the slots exist, nothing is loaded yet.
#include "show/assets.h"

int progHeat = 0;
int progSharpen = 0;
int progDepth = 0;
Texture *texScreen = nullptr;
TextureChain *glowChain = nullptr;
SpriteSheet *particleSheet = nullptr;
Texture *texSky = nullptr;
Texture *texFlare = nullptr;
Texture *texLogo = nullptr;
Texture *texTitle = nullptr;
Texture *texCredits = nullptr;
Texture *texQuote = nullptr;
Texture *texVignette = nullptr;
Texture *texBlueTile = nullptr;
Texture *slideTex[SHOW_SLIDE_COUNT] = {};
Texture *texNoise = nullptr;
Mesh *meshBox = nullptr;
Mesh *meshSphere = nullptr;
Mesh *meshGrid = nullptr;
Mesh *meshDome = nullptr;
DepthTexture *texShadowDepth = nullptr;
Texture *texVideoMip = nullptr;
Texture *texVideo = nullptr;
VideoClip *videoClips[SHOW_CLIP_COUNT] = {};

void loadShowAssets() {}
