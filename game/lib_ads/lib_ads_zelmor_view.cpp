/*
 * Builds an interstitial's display objects from two JSON records, the template's layout and the
 * creative's assets, and handles its touches, back key and closing. new_creative_view checks both
 * records and calls build, which sorts the elements by z and finds each a parent, makes it, places
 * it, wires its touch and styles it. The layers, groups and items maps are shared between
 * elements, so a later one of type control can change an earlier one. Once all are made, build
 * ensures a close button and starts the key listener. The close element, the back key and the
 * action link all end in close, which tells on_close and then destroys the view.
 */
#include "game/lib_ads/lib_ads_zelmor_view.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/text/Effects.h"
#include "game/lib_ads/lib_ads_zelmor_wire.h"
#include "game/shell/link_gate.h"

namespace lib_ads {

using nlohmann::json;
using zelmor::as_number;
using zelmor::flag_set;

namespace {

// Template data comes from outside the program, so a record that is no object, an absent key and a
// value as_number can't read all end in the fallback instead of an exception.
double number_field(const json& def, const char* key, double fallback) {
  if (!def.is_object() || !def.contains(key)) return fallback;
  return as_number(def[key]).value_or(fallback);
}

// Only a JSON string counts; a number such as 3 gives the fallback, which is why make_object reads
// object_id through value_text instead.
std::string text_field(const json& def, const char* key, const std::string& fallback = "") {
  if (!def.is_object() || !def.contains(key) || !def[key].is_string()) return fallback;
  return def[key].get<std::string>();
}

// Guards the effect code in apply_look, which uses the pointer from effect_of unchecked. A kind
// added here has to be one whose painted() is not null.
bool has_fill(const engine::DisplayObject& obj) {
  using K = engine::DisplayObject::Kind;
  return obj.kind() == K::Rect || obj.kind() == K::RoundedRect || obj.kind() == K::Image;
}

bool is_group(const engine::DisplayObject& obj) {
  using K = engine::DisplayObject::Kind;
  return obj.kind() == K::Group || obj.kind() == K::Container;
}

// Takes three or four numbers and ignores further ones; alpha is 1 when left out. Each is clamped
// to 0..1, so [2, 0.5, -1] becomes 1, 0.5, 0, 1, while a single unreadable entry rejects the whole
// colour.
std::optional<engine::Color> color_of(const json& value) {
  if (!value.is_array() || value.size() < 3) return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < std::min<std::size_t>(4, value.size()); ++i) {
    const auto v = as_number(value[i]);
    if (!v) return std::nullopt;
    c[i] = static_cast<float>(std::clamp(*v, 0.0, 1.0));
  }
  return engine::Color{c[0], c[1], c[2], c[3]};
}

// Null for an object without paint; animate_action_button then leaves that object still.
engine::QuadPath* quad_of(engine::DisplayObject& obj) {
  auto* painted = obj.painted();
  return painted ? &painted->quad : nullptr;
}

std::optional<engine::FillEffect>* effect_of(engine::DisplayObject& obj) {
  auto* painted = obj.painted();
  return painted ? &painted->effect : nullptr;
}

// A template may name the renderer's filter effects ("filter." names), each with only its own
// parameters: numbers, or records of numbers for its parameter groups.
const engine::FillEffectInfo* template_effect(const std::string& name) {
  // The prefix is tested before the lookup, so an effect the renderer knows under another prefix
  // still gives null and is refused in apply_look.
  return name.starts_with("filter.") ? engine::find_fill_effect(name) : nullptr;
}

json effect_params(const engine::FillEffectInfo& effect, const json& given) {
  json out = json::object();
  if (!given.is_object()) return out;
  // Walks the names the effect declares, not the ones given, so unknown parameters drop out
  // without a log line.
  for (const auto& name : effect.params) {
    if (!given.contains(name)) continue;
    const json& v = given[name];
    if (auto n = as_number(v)) {
      out[name] = *n;
    } else if (v.is_object()) {
      // A group keeps just its declared, readable numbers and may end up empty.
      json nested = json::object();
      for (const auto& key : effect.group_params)
        if (auto n2 = v.contains(key) ? as_number(v[key]) : std::nullopt) nested[key] = *n2;
      out[name] = nested;
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

std::vector<LayoutBlock> layout_blocks(const json& layout, double width, double height) {
  // Blocks follow each other from the top edge in portrait or the left edge in landscape, and span
  // the other axis. Portrait at height 480 with h 100, 300 and 200 gives -240 to -140, -140 to 160
  // and 160 to 240: the last is cut at the edge and ends the loop.
  std::vector<LayoutBlock> blocks;
  const std::string type = text_field(layout, "type", "portrait");
  const bool portrait = type == "portrait";
  // An unknown type gives no blocks at all; place_relative then works with the whole view.
  if (!portrait && type != "landscape") return blocks;
  const char* size_key = portrait ? "h" : "w";
  const double start = portrait ? -height / 2 : -width / 2;
  const double end = -start;
  const double full = portrait ? height : width;
  double cursor = start, total = 0;
  const json list = layout.is_object() && layout.contains("blocks") && layout["blocks"].is_array()
                        ? layout["blocks"]
                        : json::array();
  for (const auto& entry : list) {
    const double from = cursor;
    const double size = number_field(entry, size_key, 0);
    double to = end;
    if (size > 0) {
      cursor += size;
      to = std::min(cursor, end);
      total += size;
    } else {
      // A block without a positive size takes the rest of the view. Setting the total to full
      // makes it the last one, whatever follows in the list.
      total = full;
    }
    if (portrait)
      blocks.push_back({-width / 2, width / 2, from, to});
    else
      blocks.push_back({from, to, -height / 2, height / 2});
    if (total >= full) break;
  }
  // An empty or absent list counts as one block over the whole view.
  if (blocks.empty()) blocks.push_back({-width / 2, width / 2, -height / 2, height / 2});
  return blocks;
}

std::string format_thousands(const json& number) {
  std::string text =
      number.is_number() ? zelmor::number_text(number.get<double>()) : zelmor::value_text(number);
  // A leading minus is skipped when counting digits, so -123 stays as it is and doesn't gain a
  // space after the sign.
  const std::size_t digits_from = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t run_end = digits_from;
  while (run_end < text.size() && std::isdigit(static_cast<unsigned char>(text[run_end]))) ++run_end;
  // Works from the right end of the whole part, so the positions still to come aren't shifted by
  // an insert: 1234567 becomes 1234 567, then 1 234 567. Digits after a decimal point lie beyond
  // run_end and stay untouched.
  for (std::size_t at = run_end; at >= digits_from + 4; at -= 3) text.insert(at - 3, " ");
  return text;
}

std::optional<std::array<int, 5>> star_frames(const json& rating) {
  const auto value = as_number(rating);
  if (!value) return std::nullopt;
  // Rounding to tenths comes before the split into stars, so 3.96 becomes 40 tenths and carries
  // over to four full stars. Ratings outside 0 to 5 are clamped.
  const double tenths = std::clamp(std::floor(*value * 10 + 0.5), 0.0, 50.0);
  const int n = static_cast<int>(tenths) / 10, t = static_cast<int>(tenths) % 10;
  std::array<int, 5> frames{};
  // Frame 1 stands for no tenths and frame 11 for all ten. A rating of 4.3 has n 4 and t 3, which
  // gives 11, 11, 11, 11, 4; at 5 no star is left for the partial case.
  for (int i = 1; i <= 5; ++i) frames[i - 1] = i <= n ? 11 : (i == n + 1 ? t + 1 : 1);
  return frames;
}

// ---------------------------------------------------------------------------------------------------

RatingWidget::RatingWidget(shell::LibObject& lib, const shell::ObjectParams& params, json widget_params)
    : ManagedObject(lib, params) {
  // The constructor's argument of the same name hides the member, hence the explicit this.
  this->params = std::move(widget_params);
}

// The stars and the user count are independent parts: each needs its show flag and a readable
// value, and is left out otherwise. With neither, the group stays empty.
void RatingWidget::create() {
  auto& stage = lib().engine().stage();
  const json& p = params;
  const double item_width = number_field(p, "item_width", 205);
  const double left = -item_width / 2;
  if (flag_set(p, "rating_show") && p.contains("rating_value")) {
    if (auto frames = star_frames(p["rating_value"])) {
      const double scale = number_field(p, "stars_scale", 0.695);
      const double min_x = number_field(p, "stars_min_x", 7), max_x = number_field(p, "stars_max_x", 74);
      // Stars are spaced by v, the frame size less a padding on both sides. At the default scale
      // of 0.695, s is 13.9 and v is 11.12.
      const double s = 20 * scale, pad = 2 * scale, v = s - 2 * pad;
      const double free = (max_x - min_x) - 5 * v;
      // The room left between min_x and max_x is shared by the four gaps. The defaults leave 67 -
      // 55.6 = 11.4, so 2.85 each, and the fifth star ends exactly at 74. Without spare room the
      // stars touch and may run past max_x.
      const double gap = free > 0 ? free / 4 : 0;
      std::vector<engine::SheetFrame> sheet_frames;
      // Eleven frames of 20 stand one above the other every 24, the last from 242 to 262, which is
      // the sheet height passed below. A new star image has to keep this grid.
      for (int i = 0; i < 11; ++i) sheet_frames.push_back({2, 2 + 24 * i, 20, 20});
      auto sheet = stage.newImageSheet(kStarSheet, sheet_frames, 22, 262);
      sprites["star_rate"] = sheet;
      for (int i = 1; i <= 5; ++i) {
        auto star = stage.newSprite(group().get(), sheet, {{"stars", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}});
        star->setFrame((*frames)[i - 1]);
        star->xScale = star->yScale = s / 20;
        star->x = left + min_x + v / 2 + (i - 1) * (v + gap);
        // Puts the visible bottom of the stars at y 0, the line on which the user icon stands too.
        star->y = -v / 2;
        star->name = "star_" + std::to_string(i);
        items[star->name] = star;
      }
    }
  }
  if (flag_set(p, "users_show") && p.contains("users_value") && as_number(p["users_value"])) {
    auto icon = stage.newImageRect(group().get(), kUserIcon, 11, 11);
    icon->anchorX = 0;
    icon->anchorY = 1;
    icon->x = left + number_field(p, "text_min_x", 81);
    icon->y = 0;
    items["users_icon"] = icon;
    engine::TextOptions opts;
    opts.text = format_thousands(p["users_value"]);
    opts.font = kFont;
    opts.fontSize = number_field(p, "font_size", 15);
    auto count = stage.newText(group().get(), opts);
    count->bitmapFont = "open_sans_regular_64";
    count->anchorX = 0;
    count->anchorY = 1;
    // The offset counts from the icon's left edge; with an icon 11 wide, the default of 14 leaves
    // a gap of 3.
    count->x = icon->x + number_field(p, "text_offset_x", 14);
    count->y = number_field(p, "text_offset_y", 3);
    const auto tint = p.contains("font_color") ? color_of(p["font_color"]) : std::nullopt;
    count->setFillColor(tint.value_or(engine::Color{0.749f, 0.749f, 0.749f, 1}));
    items["users_cnt"] = count;
  }
}

std::shared_ptr<RatingWidget> new_rating_widget(shell::LibObject& lib, const json& params) {
  auto widget = lib.new_object<RatingWidget>({}, params);
  widget->create();
  return widget;
}

// ---------------------------------------------------------------------------------------------------

CreativeView::CreativeView(shell::LibObject& lib, const shell::ObjectParams& params,
                           const CreativeViewContext& context)
    : ManagedObject(lib, params), context_(context) {}

// Returns null for a template without a layout record or a creative without an assets record,
// before anything is made. The two addresses are optional and stay empty when absent.
std::shared_ptr<CreativeView> CreativeView::new_creative_view(const CreativeViewContext& context,
                                                              const json& assets_data,
                                                              const json& template_data) {
  if (!template_data.is_object() || !template_data.contains("layout") || !template_data["layout"].is_object())
    return nullptr;
  if (!assets_data.is_object() || !assets_data.contains("assets") || !assets_data["assets"].is_object())
    return nullptr;
  shell::ObjectParams params;
  params.is_container = true;
  params.width = context.width + 2;
  params.height = context.height + 2;
  auto view = context.lib_object.new_object<CreativeView>(params, context);
  view->action_url = text_field(assets_data, "url");
  view->view_url = text_field(assets_data, "url_view");
  // Building can't move into the constructor: wire_touch and start call shared_from_this, which
  // needs the object to be held by a shared pointer already.
  view->build(assets_data, template_data["layout"]);
  return view;
}

void CreativeView::build(const json& assets_data, const json& layout) {
  // These layers exist in every view, whether or not an element uses them; ensure_close takes
  // "front" by name without a check.
  for (const char* name : {"back", "main", "front"}) add_layer(name);
  blocks_ = layout_blocks(layout, context_.width, context_.height);
  items_ = layout.contains("items") ? layout["items"] : json::object();

  std::vector<Element> elements;
  if (items_.is_object() || items_.is_array()) {
    std::size_t n = 0;
    for (const auto& [key, def] : items_.items()) {
      if (!def.is_object()) continue;
      // Elements of an array are named by a running number that skips entries which are no
      // records; those of an object keep their key.
      elements.push_back({items_.is_array() ? std::to_string(n) : key, def, number_field(def, "z", 1)});
      ++n;
    }
  }
  // Equal z keeps the reading order: list order for an array, key order for an object. The order
  // matters beyond drawing, since a control finds only what was made before it.
  std::stable_sort(elements.begin(), elements.end(),
                   [](const Element& a, const Element& b) { return a.z < b.z; });

  for (std::size_t index = 0; index < elements.size(); ++index) {
    const json& def = elements[index].def;
    auto parent = parent_for(def);
    if (!parent) continue;
    auto obj = make_object(def, *parent, assets_data);
    // A skipped element still uses up its number. If the second of three has no cached image,
    // items holds "1" and "3", so the ids that controls refer to don't shift.
    if (!obj) continue;
    const bool control = text_field(def, "type", "image") == "control";
    if (!control) obj->name = elements[index].key;  // dumps show the template's element names
    // The look comes after the placing, so x, y and the anchors in custom_params have the last
    // word over the computed position.
    place(def, *obj, control);
    const std::string touch_id = text_field(def, "touch_id");
    if (!touch_id.empty()) wire_touch(obj, touch_id);
    apply_look(def, *obj);
    // A control stands for an object that is already registered, so it gets neither a new name nor
    // a new entry.
    if (!control) {
      if (made_widget_)
        items[std::to_string(index + 1)] = made_widget_;
      else
        items[std::to_string(index + 1)] = obj;
    }
    // make_object leaves the widget here for this one element; without the reset the next element
    // would be registered as that widget.
    made_widget_.reset();
    const std::string asset = text_field(def, "asset");
    // The animate flag is read from the template item whose key equals the asset name, which need
    // not be this element's own key. Items given as an array therefore never pulse.
    if (!asset.empty() && items_.is_object() && items_.contains(asset) && items_[asset].is_object() &&
        as_number(items_[asset].value("animate", json())) == 1.0)
      animate_action_button(obj, "pulse_" + std::to_string(index + 1));
  }
  ensure_close();
  start(true);
}

void CreativeView::ensure_close() {
  for (const auto& weak : wired_) {
    // An element counts only while it exists, is visible and carries the id "close" now; a control
    // or custom_params may have changed any of this after it was wired.
    const auto obj = weak.lock();
    if (obj && obj->data().value("touch_id", "") == "close" && obj->isVisible && obj->alpha > 0 &&
        !obj->removed())
      return;
  }
  // A creative whose close element is missing (its image failed, the template has none) could only be
  // left through the store link where there is no back key: the view brings its own.
  lib().log("creative without a close element: the view's own is shown");
  const auto& front = layers["front"];
  const double size = 32, margin = 6;
  auto close = lib().engine().stage().newImageRect(front.get(), kCloseButton, size, size);
  close->name = "view_close";
  // The button sits in the top right corner, 6 from both edges. In a view of 320 by 480 its centre
  // is at 138, -218.
  close->x = context_.width / 2 - margin - size / 2;
  close->y = -context_.height / 2 + margin + size / 2;
  wire_touch(close, "close");
}

std::shared_ptr<engine::Group> CreativeView::parent_for(const json& def) {
  const std::string layer_name = text_field(def, "layer", "main");
  // No layer key means "main", but an explicitly empty name drops the element.
  if (layer_name.empty()) return nullptr;
  auto it = layers.find(layer_name);
  auto layer = it != layers.end() ? it->second : add_layer(layer_name);
  if (!layer) return nullptr;
  // Each element sets the offset of its layer anew, and an absent key means 0. The last element
  // made in a layer decides, so elements sharing one should repeat the same values.
  layer->x = number_field(def, "layer_x", 0);
  layer->y = number_field(def, "layer_y", 0);
  const std::string group_name = text_field(def, "group");
  if (group_name.empty()) return layer;
  // Groups are looked up by name alone: the layer of the element that first names a group decides
  // where it lives, and a later element with another layer still joins it there.
  auto g = groups.find(group_name);
  auto group_obj = g != groups.end() ? g->second : add_group(group_name, layer_name);
  if (!group_obj) return layer;
  group_obj->x = number_field(def, "group_x", 0);
  group_obj->y = number_field(def, "group_y", 0);
  return group_obj;
}

// A null result means that build skips the element. Width and height default to those of the view,
// so a rect or image without w and h covers all of it.
engine::ObjectPtr CreativeView::make_object(const json& def, engine::Group& parent, const json& assets_data) {
  auto& stage = lib().engine().stage();
  const std::string type = text_field(def, "type", "image");
  const double w = number_field(def, "w", context_.width), h = number_field(def, "h", context_.height);
  if (type == "rect") {
    auto rect = stage.newRect(&parent, 0, 0, w, h);
    rect->setFillColor(def.contains("color") ? color_of(def["color"]).value_or(engine::Color{})
                                             : engine::Color{});
    return rect;
  }
  if (type == "image") {
    const std::string asset = text_field(def, "asset");
    const json& map = assets_data["assets"];
    if (asset.empty() || !map.contains(asset) || !map[asset].is_string()) return nullptr;
    const std::string address = map[asset].get<std::string>();
    // Keeps what follows the last slash, or the whole text if there is none, and accepts only a
    // single file name, so the path joined below stays in the cache directory.
    const std::string name = address.substr(address.rfind('/') + 1);
    if (!engine::Files::isSingleName(name)) return nullptr;
    // The file saved is the one with the suffix; the stage picks it by the same content scale.
    const auto saved = context_.cache_dir / zelmor::insert_suffix(name, context_.suffix);
    // Either the suffixed or the plain file will do. The stage is given the plain name in both
    // cases.
    if (!engine::Files::exists(saved) && !engine::Files::exists(context_.cache_dir / name)) {
      lib().log("image not cached: " + name);
      return nullptr;
    }
    auto image = stage.newImageRect(&parent, (context_.cache_dir / name).string(), w, h);
    if (image->missing()) {
      // The image is already in its parent at this point, so it has to be taken out again and not
      // just dropped.
      image->removeSelf();
      return nullptr;
    }
    return image;
  }
  if (type == "rating") {
    // The template supplies the widget's styling, but these four keys come from the creative
    // alone: one that the creative lacks is erased, so a template can't show a rating of its own.
    json params = def;
    for (const char* key : {"rating_value", "users_value", "rating_show", "users_show"}) {
      if (assets_data.contains(key))
        params[key] = assets_data[key];
      else
        params.erase(key);
    }
    auto widget = new_rating_widget(lib(), params);
    parent.insert(widget->group());
    made_widget_ = widget;
    return widget->group();
  }
  if (type == "control") {
    const std::string collection = text_field(def, "object");
    const std::string id = def.contains("object_id") ? zelmor::value_text(def["object_id"]) : "";
    // Each lookup checks contains first, because indexing a map with an unknown id would add an
    // empty entry.
    if (collection == "layers" && layers.contains(id)) return layers[id];
    if (collection == "groups" && groups.contains(id)) return groups[id];
    if (collection == "items" && items.contains(id) && items[id].display()) return items[id].display()->ptr();
    return nullptr;
  }
  return nullptr;
}

engine::Bounds CreativeView::bounds_in(const engine::DisplayObject& obj,
                                       const engine::DisplayObject* frame) const {
  const engine::Bounds b = obj.contentBounds();
  if (!frame) return b;
  const auto p1 = frame->contentToLocal(b.xMin, b.yMin);
  const auto p2 = frame->contentToLocal(b.xMax, b.yMax);
  // The corners are sorted again because a frame with a negative scale swaps them.
  return {std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

void CreativeView::place(const json& def, engine::DisplayObject& obj, bool is_control) {
  // Any value other than fixed and relative leaves the object where it is and applies just the
  // offsets. A control without a position counts as fixed, so the object it names moves to its x
  // and y, or to 0, 0.
  std::string position = text_field(def, "position", "fixed");
  // Relative placing uses blocks of the view, which mean nothing inside a group, so members of a
  // group are placed by x and y.
  if (!is_control && !text_field(def, "group").empty()) position = "fixed";
  if (position == "fixed") {
    obj.anchorX = number_field(def, "anchor_x", 0.5);
    obj.anchorY = number_field(def, "anchor_y", 0.5);
    obj.x = number_field(def, "x", 0);
    obj.y = number_field(def, "y", 0);
  } else if (position == "relative") {
    place_relative(def, obj);
  }
  obj.x += number_field(def, "offset_x", 0);
  obj.y += number_field(def, "offset_y", 0);
  // Runs last because it measures the object with the offsets applied.
  if (flag_set(def, "fix_coords")) fix_coords(obj);
}

void CreativeView::place_relative(const json& def, engine::DisplayObject& obj) {
  LayoutBlock block{-context_.width / 2, context_.width / 2, -context_.height / 2, context_.height / 2};
  if (def.contains("block")) {
    // Blocks are numbered from 1. A fraction, a number out of range or an unreadable value keeps
    // the whole view as the block.
    const auto n = as_number(def["block"]);
    if (n && *n >= 1 && *n <= static_cast<double>(blocks_.size()) && *n == std::floor(*n))
      block = blocks_[static_cast<std::size_t>(*n) - 1];
  }
  // Groups are always aligned by their measured bounds; other objects are pinned by their anchors
  // unless block_align is set.
  const bool align = is_group(obj) || flag_set(def, "block_align");
  const bool space = text_field(def, "align_mode") == "space";
  struct Axis {
    double lo, hi;
    const char *align_key, *anchor_key, *low_pin, *high_pin;
  };
  for (int axis = 0; axis < 2; ++axis) {
    const Axis a = axis == 0 ? Axis{block.left, block.right, "align_x", "anchor_x", "left", "right"}
                             : Axis{block.top, block.bottom, "align_y", "anchor_y", "top", "bottom"};
    double& pos = axis == 0 ? obj.x : obj.y;
    double& anchor = axis == 0 ? obj.anchorX : obj.anchorY;
    if (align) {
      const double fraction = number_field(def, a.align_key, 0.5);
      const engine::Bounds b = bounds_in(obj, obj.parent());
      const double lo = axis == 0 ? b.xMin : b.yMin, size = axis == 0 ? b.width() : b.height();
      // In space mode the fraction divides the free room, otherwise it gives the place of the
      // centre. For a block from -100 to 100, a size of 40 and a fraction of 0.25, the low edge
      // lands at -60 or at -70. An object larger than the block starts at its low edge in space
      // mode.
      const double target_lo = space ? a.lo + std::max(0.0, (a.hi - a.lo) - size) * fraction
                                     : a.lo + (a.hi - a.lo) * fraction - size / 2;
      // Shifts by the distance between the measured and the wanted edge, so the result doesn't
      // depend on the anchor. Both are in the parent's coordinates, as pos is.
      pos += target_lo - lo;
    } else if (flag_set(def, a.low_pin)) {
      // The default anchor of 0 here, and of 1 for the high pin, keeps the object inside the block
      // and flush with its edge. With both pins set, the low one wins.
      anchor = number_field(def, a.anchor_key, 0);
      pos = a.lo;
    } else if (flag_set(def, a.high_pin)) {
      anchor = number_field(def, a.anchor_key, 1);
      pos = a.hi;
    } else {
      anchor = number_field(def, a.anchor_key, 0.5);
      // An axis with no pin goes to 0 of the parent, whichever block was chosen.
      pos = 0;
    }
  }
}

void CreativeView::fix_coords(engine::DisplayObject& obj) {
  const engine::Bounds b = bounds_in(obj, group().get());
  const double hw = context_.width / 2, hh = context_.height / 2;
  // Corrects one side per axis: an object from 150 to 190 in a view of half width 160 moves left
  // by 30. One that is too wide on both sides ends flush with the left edge.
  if (b.xMin < -hw)
    obj.x += -hw - b.xMin;
  else if (b.xMax > hw)
    obj.x -= b.xMax - hw;
  if (b.yMin < -hh)
    obj.y += -hh - b.yMin;
  else if (b.yMax > hh)
    obj.y -= b.yMax - hh;
}

void CreativeView::apply_look(const json& def, engine::DisplayObject& obj) {
  if (has_fill(obj)) {
    auto* effect = effect_of(obj);
    // A blur key takes precedence over an effect; a value that is no number still blurs, with size
    // 64.
    if (def.contains("blur")) {
      const double size = as_number(def["blur"]).value_or(64);
      *effect = engine::FillEffect{
          "filter.blurGaussian", {{"horizontal", {{"blurSize", size}}}, {"vertical", {{"blurSize", size}}}}};
    } else if (def.contains("effect") && def["effect"].is_object() && def["effect"].contains("name")) {
      const std::string name = text_field(def["effect"], "name");
      if (const auto* known = template_effect(name))
        *effect = engine::FillEffect{name, effect_params(*known, def["effect"].value("params", json()))};
      else
        lib().log("effect not allowed: " + name);
    }
  }
  if (!def.contains("custom_params") || !def["custom_params"].is_object()) return;
  // Only these display properties may be set from a template.
  const std::map<std::string, double*> numbers = {{"x", &obj.x},
                                                  {"y", &obj.y},
                                                  {"xScale", &obj.xScale},
                                                  {"yScale", &obj.yScale},
                                                  {"rotation", &obj.rotation},
                                                  {"alpha", &obj.alpha},
                                                  {"anchorX", &obj.anchorX},
                                                  {"anchorY", &obj.anchorY}};
  for (const auto& [key, value] : def["custom_params"].items()) {
    if (key == "color") {
      // A malformed colour is ignored without a log line, while the last branch also logs a
      // permitted property whose value has the wrong type, such as isVisible given as 1.
      if (auto c = color_of(value)) obj.setFillColor(*c);
    } else if (key == "isVisible" && value.is_boolean()) {
      obj.isVisible = value.get<bool>();
    } else if (auto it = numbers.find(key); it != numbers.end() && as_number(value)) {
      *it->second = *as_number(value);
    } else {
      lib().log("display property not allowed: " + key);
    }
  }
}

void CreativeView::wire_touch(const engine::ObjectPtr& obj, const std::string& touch_id) {
  // An object wired before, for example one reached again through a control, only changes its id.
  // The listener reads the id at each touch, and a second listener would act twice.
  if (obj->data().is_object() && obj->data().contains("touch_id")) {
    obj->data()["touch_id"] = touch_id;
    return;
  }
  if (!obj->data().is_object()) obj->data() = json::object();
  obj->data()["touch_id"] = touch_id;
  wired_.push_back(obj);
  // The view holds its elements, so a strong pointer in their listeners would close a cycle and
  // keep the view alive for good.
  std::weak_ptr<CreativeView> self = std::static_pointer_cast<CreativeView>(shared_from_this());
  // The element's own listener: the element lives while it runs.
  obj->addTouchListener([self, element = obj.get()](const engine::TouchEvent& e) {
    auto view = self.lock();
    if (!view || view->destroyed()) return true;
    return view->touch(element->ptr(), e);
  });
}

bool CreativeView::touch(const engine::ObjectPtr& element, const engine::TouchEvent& event) {
  const std::string id = element->data().value("touch_id", "");
  // Swallows the touch without any action, so nothing beneath the element receives it.
  if (id == "block") return true;
  auto& input = lib().engine().input();
  if (event.phase == engine::TouchPhase::Began) {
    focus_ = element;
    input.setFocus(element.get(), event.id);
    return true;
  }
  // Any phase besides Began and Moved completes the press, but only on the element where it began.
  if (event.phase == engine::TouchPhase::Moved || focus_.lock() != element) return true;
  // Focus is given back before the action, because close destroys the view and its elements.
  focus_.reset();
  input.setFocus(nullptr, event.id);
  if (id == "close") {
    close(false);
  } else if (id == "action") {
    // The gate may call back after the view is gone, so the callback holds a weak pointer and
    // checks it first.
    std::weak_ptr<CreativeView> self = std::static_pointer_cast<CreativeView>(shared_from_this());
    context_.link_gate.pass([self] {
      auto view = self.lock();
      if (!view || view->destroyed()) return;
      // Only https and the stores' own addresses open; a refused one closes the view without a click.
      const bool opened = engine::is_openable_url(view->action_url) &&
                          view->lib().engine().system().openURL(view->action_url);
      if (!opened) view->lib().log("action url refused: " + view->action_url);
      view->close(opened);
    });
  }
  return true;
}

bool CreativeView::key(const engine::KeyEvent& event) {
  // Until the delay set in start has run out, every key is reported as handled and nothing closes,
  // so an early back press has no effect.
  if (!back_button_enabled) return true;
  const auto& system = lib().engine().system();
  const bool simulator = system.isSimulator();
  const bool back = (event.keyName == "back" && (simulator || system.platform() == "android")) ||
                    (simulator && (event.keyName == "q" || event.keyName == "escape"));
  if (!back) return false;
  // Closes on the press alone, yet the release is reported as handled as well.
  if (event.phase == engine::KeyPhase::Down) close(false);
  return true;
}

void CreativeView::start(bool on) {
  auto& engine = lib().engine();
  // Clearing the timer and the listener first lets start(true) run again without doubling them,
  // and makes start(false) the whole teardown.
  cancel_timer("enable_back_button");
  if (key_listener_) engine.events().removeKeyListener(key_listener_);
  key_listener_ = 0;
  if (!on) return;
  std::weak_ptr<CreativeView> self = std::static_pointer_cast<CreativeView>(shared_from_this());
  key_listener_ = engine.events().addKeyListener(
      self, [this](const engine::KeyEvent& e) { return !destroyed() && key(e); });
  timers["enable_back_button"] =
      engine.timers().performWithDelay(self, kBackKeyDelayMs, [this] { back_button_enabled = true; });
}

void CreativeView::animate_action_button(const engine::ObjectPtr& element, const std::string& name) {
  if (!quad_of(*element)) return;
  cancel_transition(name);
  const bool wide = context_.width > context_.height;
  // Each side grows by 3 percent of the element in small views and by 4 percent in larger ones. In
  // a view of 320 by 480, a button of 200 by 50 is pushed out by 6 and 1.5 at each corner.
  const double k = (wide ? context_.width <= 480 : context_.width <= 320) ? 0.03 : 0.04;
  const engine::Bounds b = element->contentBounds();
  const double dx = k * b.width(), dy = k * b.height();
  std::weak_ptr<CreativeView> self = std::static_pointer_cast<CreativeView>(shared_from_this());
  // The tweens' completions run only while the element they move lives.
  engine::TweenOptions out;
  out.time = 750;
  out.onComplete = [self, element = element.get(), name] {
    auto view = self.lock();
    if (!view || view->destroyed()) return;
    const auto obj = element->ptr();
    engine::TweenOptions back;
    back.time = 750;
    back.onComplete = [self, element, name] {
      auto v = self.lock();
      if (v && !v->destroyed()) v->animate_action_button(element->ptr(), name);
    };
    // The way back is stored under the same name as the way out, so cancelling by name reaches
    // whichever is running. Its completion starts the next pulse, one every 1500 ms until the view
    // is destroyed.
    view->transitions[name] = view->lib().engine().tweens().to(
        obj, {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 0, .x3 = 0, .y3 = 0, .x4 = 0, .y4 = 0}, back);
  };
  transitions[name] = lib().engine().tweens().to(
      element, {.x1 = -dx, .y1 = -dy, .x2 = -dx, .y2 = dy, .x3 = dx, .y3 = dy, .x4 = dx, .y4 = -dy}, out);
}

void CreativeView::close(bool clicked) {
  if (destroyed()) return;
  // The handler may drop the last outside reference to the view; this one keeps it alive until
  // destroy has returned. The handler runs first and so still finds the view intact.
  auto keep = shared_from_this();
  if (on_close) on_close(clicked);
  destroy();
}

// The key listener is registered with the engine, not with the view's group, so it has to be
// removed here explicitly.
void CreativeView::on_destroy() { start(false); }

}  // namespace lib_ads
