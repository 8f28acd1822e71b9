#pragma once
// Resource ids shared by res/Velmora.rc and the backend. Plain #defines so
// that windres reads this file too.
#define VELMORA_IDI_PROGRAM 1
