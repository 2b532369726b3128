// Compiled with the engine layer's include path only: it must not find a game header.
#include "game/MainGameController.h"
