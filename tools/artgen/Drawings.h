// The vocabulary of parametrised drawings the recipes name ("button", "produce", "tree", ...).
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

#include "tools/artgen/Canvas.h"

namespace artgen {

// Draws into the box (0, 0, w, h) of the current user space (base pixels).
using DrawFn = std::function<void(cairo_t* cr, const Params& p, double w, double h)>;
using Registry = std::map<std::string, DrawFn>;

// Every drawing, by name. Each family registers itself from its own file.
const Registry& drawings();

void registerUi(Registry& r);
void registerProduce(Registry& r);
void registerPlants(Registry& r);
void registerScenery(Registry& r);
void registerObjects(Registry& r);
void registerCreatures(Registry& r);
void registerFarm(Registry& r);
void registerCharacter(Registry& r);
void registerClothes(Registry& r);

// Draws one produce kind ("apple", "tomato", "rose", ...) centred on (cx, cy) fitting a square of size s.
void drawProduce(cairo_t* cr, const std::string& kind, double cx, double cy, double s, const Params& p);

}  // namespace artgen
