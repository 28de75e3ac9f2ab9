/*
 * Draws a stage's object tree with SDL, into a window or into a surface in memory, redrawing just
 * the regions that changed since the last frame. draw_changes() flattens the tree into items, gets
 * the changed regions from them, and has draw_frame() walk the whole tree once per region. On the
 * way down, draw_object() multiplies transforms and alpha, containers narrow the shared clip and
 * put it back, and each kind of object ends as textured quads, fills, lines or triangles. Drawing
 * and showing are separate steps: present() must follow a draw before a window shows it. Texts and
 * shapes come from textures cached at pixel size, and the tint is applied when they are drawn.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "engine/render/DrawnState.h"

namespace engine {

namespace {
// Marks a picture that can't be drawn; draw_missing() replaces the alpha with the object's own, so
// the mark fades along with its parents.
constexpr SDL_Color kMissingColor{255, 0, 255, 255};
// Fainter objects are not drawn. Scenes keep objects at alpha 0.01 so that they stay touchable while
// they can't be seen; drawn, their 3/255 traces add up wherever several lie on each other (a plant's
// hidden phases), and show as ghosts. A fade ending below this loses nothing anyone could see.
constexpr double kFaintestShown = 0.02;

// Clamped before the cast, since a value outside 0..1 would wrap around in a byte: 1.2 gives 255,
// 0.5 gives 128.
Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Compared exactly: the slightest turn left in the matrix sends a quad down the rotated path. A
// flip (negative a or d) still counts as aligned.
bool axis_aligned(const Affine& m) { return m.b == 0 && m.c == 0; }

// Rotation with a uniform or per-axis scale, no skew: the transform's columns are orthogonal.
bool orthogonal(const Affine& m) {
  // The tolerance grows with the squared scales, so large and tiny objects are judged alike. A 30
  // degree turn scaled by 2 and 3 gives -6 sin cos + 6 sin cos = 0, up to rounding.
  const double dot = m.a * m.c + m.b * m.d;
  return std::abs(dot) <= 1e-9 * (m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
}

// Pixels per local unit along each axis.
double scale_x(const Affine& m) { return std::hypot(m.a, m.b); }
// A length has no sign, so a mirrored axis gives the same scale; draw_quad() finds flips from the
// matrix itself.
double scale_y(const Affine& m) { return std::hypot(m.c, m.d); }

SDL_FPoint to_sdl(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A negative amount shrinks the box, which is how the stroke ring gets its inner edge.
Bounds grown(const Bounds& b, double by) { return {b.xMin - by, b.yMin - by, b.xMax + by, b.yMax + by}; }

// The corners top-left, top-right, bottom-right, bottom-left of a local box under m, moved by a quad.
void corners(const Affine& m, const Bounds& box, const QuadPath* q, SDL_FPoint out[4]) {
  // Clockwise from the top left. The two triangles of draw_quad() and the sides of the stroke ring
  // index the corners in this order.
  Point p[4] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  // The quad numbers its corners the other way round: top-left, bottom-left, bottom-right,
  // top-right. So its second pair moves p[3] and its fourth p[1].
  if (q) {
    p[0].x += q->x1, p[0].y += q->y1;
    p[3].x += q->x2, p[3].y += q->y2;
    p[2].x += q->x3, p[2].y += q->y3;
    p[1].x += q->x4, p[1].y += q->y4;
  }
  // The offsets are in local units: added before the transform, they turn and scale with the
  // object.
  for (int i = 0; i < 4; ++i) out[i] = to_sdl(m.apply(p[i]));
}

// The pointer leads into the object's own optional, so it holds only while the object keeps that
// effect.
const FillEffect* effect_of(const std::optional<FillEffect>& effect) { return effect ? &*effect : nullptr; }

std::string base_name(const std::string& path) {
  // Only '/' separates: "img/a.png" gives "a.png", a name without a slash is returned whole, and
  // one that ends in a slash gives an empty label, which draw_label() skips.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Normal blending over an opaque source at full alpha gives the source itself: copied without blending,
// which the software renderer does several times faster, with the same picture.
SDL_BlendMode cheapest_blend(SDL_BlendMode asked, bool opaque_source, Uint8 alpha) {
  // All three conditions are needed: add, multiply and screen use what lies beneath even at full
  // alpha, and an alpha of 254 already lets some of it through.
  return asked == SDL_BLENDMODE_BLEND && opaque_source && alpha == SDL_ALPHA_OPAQUE ? SDL_BLENDMODE_NONE
                                                                                    : asked;
}

// Triangles carry their tint and alpha in the vertex colours.
SDL_BlendMode cheapest_triangles_blend(SDL_BlendMode asked, bool textured, bool opaque_texture,
                                       const std::vector<SDL_Vertex>& v) {
  // One translucent vertex is enough to need blending, since the alpha is interpolated across its
  // triangles.
  const bool opaque_vertices =
      std::all_of(v.begin(), v.end(), [](const SDL_Vertex& p) { return p.color.a == SDL_ALPHA_OPAQUE; });
  // The vertices' alpha is checked already, so full alpha is passed on. Without a texture the
  // vertex colours are the whole source.
  return cheapest_blend(asked, (!textured || opaque_texture) && opaque_vertices, SDL_ALPHA_OPAQUE);
}

// A lasting string, so that draw_text() and memo_of() can take the key by reference for texts
// without an effect too.
const std::string kNoEffect;

// Whether the renderer draws with an OpenGL whose pixels the processor makes (Mesa's llvmpipe, softpipe
// or swrast); its context is the current one right after it is made.
bool opengl_in_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // The name has to begin with "opengl", which takes in SDL's OpenGL ES drivers as well. A failed
  // query counts as not being software OpenGL.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  // Fetched through SDL at run time, so nothing here calls an OpenGL library directly.
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  // An unknown renderer name counts as real hardware, so the renderer made first is kept.
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("swrast") != n.npos ||
         n.find("Software Rasterizer") != n.npos;
}
}  // namespace

// Works out again, from a recorded call, the mode the drawing itself used: a record holds the
// blend that was asked for, not the cheaper one put in its place.
SDL_BlendMode Renderer::DrawCall::cheapestBlend() const {
  switch (kind) {
    case Kind::Fill:
    case Kind::Lines:
      // Fills and lines have no texture that could let something through, so their colour's alpha
      // alone decides.
      return cheapest_blend(blend, true, color.a);
    case Kind::Copy:
      return cheapest_blend(blend, opaque, color.a);
    case Kind::Triangles:
      break;
  }
  // Triangles ignore the call's colour: their alpha is in the vertices.
  return cheapest_triangles_blend(blend, texture != nullptr, opaque, vertices);
}

// To be called only while record_ is set, which each caller checks first. It adds the clip in
// force at that moment, so it must run before the clip changes.
void Renderer::record(DrawCall call) {
  // A clip equal to the whole frame counts as none, just as the renderer gets a null clip in that
  // case.
  call.clipped = !SDL_RectEquals(&clip_, &full_);
  call.clip = clip_;
  record_->push_back(std::move(call));
}

Renderer::BitmapText::BitmapText(const Files& files, Log& log, std::shared_ptr<FontLibrary> library)
    : fonts(files.resources(), log), metrics(fonts, std::move(library)) {}

// Makes no SDL renderer yet: offscreen() and forWindow() do, and until then draws do nothing and
// saves return false. bitmap_ takes a share of fonts_, so fonts_ has to stay declared before it in
// the class.
Renderer::Renderer(Screen& screen, const Files& files, Log& log)
    : screen_(screen),
      files_(files),
      log_(log),
      fonts_(std::make_shared<FontLibrary>(files, log)),
      bitmap_(std::make_shared<BitmapText>(files, log, fonts_)) {}

Renderer::~Renderer() {
  // Textures go before the renderer that made them.
  kept_frame_.reset();
  group_pictures_.clear();
  targets_.clear();
  textures_.reset();
  // The surface is left to the members' own destruction, which comes after this body: a software
  // renderer needs the surface's pixels for as long as it exists.
  renderer_.reset();
}

// Runs at the start and again whenever the screen's pixel size changes. The cached pictures, pass
// targets and textures belong to the old renderer, so they go before it does.
bool Renderer::make_offscreen_target() {
  group_pictures_.clear();
  targets_.clear();
  // The new surface holds nothing of the last frame, so the next draw has to cover all of it.
  dirty_.forget();
  textures_.reset();
  renderer_.reset();
  // The old renderer is gone by now; replacing the surface first would take away the pixels it
  // draws into.
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, screen_.pixelWidth(), screen_.pixelHeight(), 32,
                                                SDL_PIXELFORMAT_RGB888));
  if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  // Also catches a surface that couldn't be made. With renderer_ empty, later draws and saves
  // return early.
  if (!renderer_) {
    log_.print(std::string("RENDER: can't make an offscreen surface: ") + SDL_GetError());
    return false;
  }
  // A new cache for the new renderer: images and texts are made into textures again as they are
  // next drawn.
  textures_ = std::make_unique<TextureCache>(renderer_.get(), files_, log_);
  return true;
}

// Returns an object even when the target can't be made, where forWindow() returns null; such a
// renderer draws nothing and its saves fail.
std::unique_ptr<Renderer> Renderer::offscreen(Screen& screen, const Files& files, Log& log) {
  std::unique_ptr<Renderer> r(new Renderer(screen, files, log));
  r->make_offscreen_target();
  return r;
}

// Tries an accelerated renderer first, then SDL's software one, and returns null when neither can
// be made. The window is borrowed: it has to outlive the renderer and is not destroyed here.
std::unique_ptr<Renderer> Renderer::forWindow(SDL_Window* window, Screen& screen, const Files& files,
                                              Log& log) {
  std::unique_ptr<Renderer> r(new Renderer(screen, files, log));
  r->window_ = window;
  // A software renderer draws straight into the window's pixels rather than through an OpenGL texture,
  // which would upload and draw the whole window at every present.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  r->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  // OpenGL drawn by the processor draws and shows every pixel of each frame again; SDL's software
  // renderer draws only the changed regions into the window's own pixels and shows only those.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // A driver named in the hint is respected even if it runs in software; an empty hint counts as
  // none.
  if (r->renderer_ && !(asked && *asked) && opengl_in_software(r->renderer_.get())) {
    log.print("RENDER: OpenGL runs in software here: the window is drawn by SDL's software renderer");
    // Let go before the next one is made, since SDL allows one renderer per window.
    r->renderer_.reset();
  }
  // Reached both when no accelerated renderer could be made and when the one made was turned down
  // above.
  if (!r->renderer_) r->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!r->renderer_) {
    log.print(std::string("RENDER: can't make a renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->textures_ = std::make_unique<TextureCache>(r->renderer_.get(), files, log);
  // The software back-end draws into the window's own surface, which keeps what was drawn; OpenGL's back
  // buffer is undefined after each present.
  SDL_RendererInfo info;
  // A failed query counts as a back-end that doesn't keep its pixels, so the frame is then kept in
  // a texture.
  r->keeps_frame_ = SDL_GetRendererInfo(r->renderer_.get(), &info) == 0 && info.flags & SDL_RENDERER_SOFTWARE;
  // Screen blending where the back-end can compose it; add comes closest otherwise.
  const SDL_BlendMode screen_mode = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // Setting the mode is the test of whether the back-end supports it. Where it does, a source of
  // 0.5 over 0.5 at full alpha gives 0.5 + 0.5 * (1 - 0.5) = 0.75, and the target's alpha stays as
  // it was.
  if (SDL_SetRenderDrawBlendMode(r->renderer_.get(), screen_mode) == 0) r->screen_blend_ = screen_mode;
  return r;
}

// Normal leaves the switch for the return at the end. Screen gives whichever mode forWindow()
// settled on.
SDL_BlendMode Renderer::blend(BlendMode mode) const {
  switch (mode) {
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Screen:
      return screen_blend_;
    case BlendMode::Normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

Renderer::Look Renderer::look(const Color& c, double alpha, BlendMode mode) const {
  // The colour's alpha and the tree's are multiplied before they become a byte, so rounding
  // happens once: 0.5 * 0.5 gives 64.
  return {SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)}, blend(mode)};
}

// Sums up what places the whole picture on the output. When the key differs from the last frame's,
// any pixel may have moved, so draw_changes() drops its record of what was drawn.
std::uint64_t Renderer::frame_key() const {
  std::uint64_t key = 0;
  for (const double v : {double(screen_.pixelWidth()), double(screen_.pixelHeight()), screen_.contentScale(),
                         screen_.screenOriginX(), screen_.screenOriginY()})
    key = hash_mix(key, v);
  return key;
}

Affine Renderer::device_transform() const {
  // Content coordinates -> pixels: the content area centred, scaled uniformly.
  const double s = screen_.contentScale();
  // With a scale of 2 and an origin at pixel (100, 0), the content point (10, 20) lands on pixel
  // (120, 40).
  return {s, 0, 0, s, screen_.contentOriginPixelX(), screen_.contentOriginPixelY()};
}

Renderer::Stats Renderer::stats() const {
  Stats out{.objects = objects_,
            .frames = frames_,
            .uploads = textures_ ? textures_->uploads() : 0,
            .generated = textures_ ? textures_->generated() : 0,
            .cacheRedraws = cache_redraws_,
            .redrawnPixels = redrawn_pixels_};
  for (const auto& [group, picture] : group_pictures_) {
    // A group that hasn't stayed unchanged long enough has an entry but no texture yet, and takes
    // no pixels.
    if (!picture.texture) continue;
    ++out.cachedPictures;
    out.cachedPixels +=
        static_cast<std::size_t>(picture.region.w) * static_cast<std::size_t>(picture.region.h);
  }
  return out;
}

// Draws every region anew, whatever has changed; drawIfChanged() is the one that can skip work.
void Renderer::draw(Stage& stage) { draw_changes(stage, true); }

bool Renderer::drawIfChanged(Stage& stage) { return draw_changes(stage, false); }

// Tells whether the last frame's pixels are lost, not whether the texture was made: it is true
// after a failure too, so the caller looks at kept_frame_ as well.
bool Renderer::prepare_kept_frame(int w, int h) {
  int kw = 0, kh = 0;
  if (kept_frame_) SDL_QueryTexture(kept_frame_.get(), nullptr, nullptr, &kw, &kh);
  // Same size: the texture still holds the last frame, and drawing only the changes over it is
  // enough.
  if (kept_frame_ && kw == w && kh == h) return false;
  kept_frame_.reset(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!kept_frame_)
    log_.printOnce(
        "kept frame",
        std::string("RENDER: no texture to keep the frame in, each frame drawn whole: ") + SDL_GetError());
  return true;
}

// Returns whether anything was drawn, so a caller can tell a frame that needs showing from one
// that doesn't.
bool Renderer::draw_changes(Stage& stage, bool whole) {
  // Only the surface in memory follows the screen's size here; a window's size is asked of its
  // renderer below.
  if (surface_ && (surface_->w != screen_.pixelWidth() || surface_->h != screen_.pixelHeight()))
    make_offscreen_target();
  if (!renderer_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  const bool new_target = !keeps_frame_ && prepare_kept_frame(w, h);
  const std::uint64_t key = frame_key();
  // Without a kept frame nothing of the last one can be drawn over.
  if (whole || new_target || (!keeps_frame_ && !kept_frame_) || frame_key_ != key) dirty_.forget();
  frame_key_ = key;
  items_.clear();
  const Affine device = device_transform();
  // The items use the same transform, order and faintness limit as draw_object(). If the limits
  // differed, an object could be drawn without being tracked, or tracked without being drawn.
  drawn_items(stage.root(), device, kFaintestShown, items_);
  drawn_items(stage.systemLayer(), device, kFaintestShown, items_);
  const SDL_Rect frame{0, 0, w, h};
  std::vector<SDL_Rect> regions = dirty_.update(items_, frame);
  // Leaves before draw_frame(), so frames_ doesn't advance: the idle time of cached pictures
  // counts frames drawn, not calls.
  if (regions.empty()) return false;
  // A single region as large as the frame cuts through nothing, so the search for objects that
  // mustn't be cut is skipped.
  if (regions.size() > 1 || !SDL_RectEquals(&regions.front(), &frame)) {
    uncut_.clear();
    // These answers hold for one pass only, since any group may have changed since the last one.
    current_pictures_.clear();
    for (const DrawnItem& item : items_)
      if (changes_where_cut(item)) uncut_.push_back(item_box(item.bounds, frame));
    // The regions are fitted to the boxes gathered above, so that no edge runs through an object
    // whose pixels would come out differently there.
    regions = uncut_regions(std::move(regions), uncut_, frame);
  }
  draw_frame(stage, regions);
  return true;
}

// Answers whether an object drawn through a region's clip could get other pixels than when it is
// drawn whole. Redrawn in part, such an object would not match what is left of it outside the
// region.
bool Renderer::changes_where_cut(const DrawnItem& item) {
  const DisplayObject& obj = *item.object;
  // draw_masked() makes its layer only as large as the clip lets show, so the clip shapes the
  // result.
  if (obj.mask) return true;
  // A picture is copied as it is, which a clip cuts anywhere alike.
  if (item.picture && caching_ && picture_current(*item.picture)) return false;
  if (item.turned) return false;  // turned copies and triangles come out the same under any clip
  switch (obj.kind()) {
    case DisplayObject::Kind::Image: {
      const auto& img = static_cast<const Image&>(obj);
      // The same lookup as in draw_image(), effect included, so the size compared is that of the
      // texture that will be drawn.
      CachedTexture* tex = img.missing() ? nullptr : textures_->image(img.resolved, effect_of(img.effect));
      if (!tex) return false;
      const Bounds& b = item.bounds;
      // Half a pixel of tolerance tells a copy at the texture's own size from a scaled one: a 64
      // pixel texture in a box 64.4 wide passes as unscaled, in one 65 wide it doesn't.
      return std::abs(b.xMax - b.xMin - tex->w) > 0.5 || std::abs(b.yMax - b.yMin - tex->h) > 0.5;
    }
    case DisplayObject::Kind::Sprite:
      return true;
    case DisplayObject::Kind::Text:
      // Bitmap glyphs are copied out of an atlas and scaled one by one, while ordinary text is
      // rendered at its pixel size beforehand.
      return !static_cast<const Text&>(obj).bitmapFont.empty();
    default:
      return false;
  }
}

// Whether a cached group's picture still shows its children as they are. The answer is remembered
// for the pass, so the children's state is worked out once even if the group is asked about
// repeatedly.
bool Renderer::picture_current(const Group& group) {
  // Entered as false at once, so the early return below needs no store of its own.
  const auto [known, fresh] = current_pictures_.try_emplace(&group, false);
  if (!fresh) return known->second;
  const auto found = group_pictures_.find(&group);
  if (found == group_pictures_.end()) return false;
  const GroupPicture& picture = found->second;
  const DrawnState state = drawn_state_of_children(group);
  // The owner is compared as well as the address: a new group can lie where a destroyed one was.
  // Position isn't checked here; draw_cached() does that.
  return known->second = picture.texture && picture.owner.lock().get() == &group && state.normalBlend &&
                         picture.state == state.hash && picture.frame_w == full_.w &&
                         picture.frame_h == full_.h;
}

// Walks the whole tree once per region and lets the clip and culled() leave out the rest. An
// object that shows in two regions is therefore drawn, and counted in objects_, twice.
void Renderer::draw_frame(Stage& stage, const std::vector<SDL_Rect>& regions) {
  SDL_Renderer* r = renderer_.get();
  // Drawn into the kept texture, so what lies outside the regions survives from earlier frames.
  if (kept_frame_) SDL_SetRenderTarget(r, kept_frame_.get());
  objects_ = 0;
  redrawn_pixels_ = 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  // layout_clip_ stays at the whole frame while clip_ shrinks to a region: cached pictures are
  // sized by the former, and would otherwise be cut to whatever happens to be redrawn.
  full_ = layout_clip_ = SDL_Rect{0, 0, w, h};
  const Affine device = device_transform();
  for (const SDL_Rect& region : regions) {
    region_ = clip_ = region;
    redrawn_pixels_ += static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
    SDL_RenderSetClipRect(r, SDL_RectEquals(&clip_, &full_) ? nullptr : &clip_);
    // Without blending the black replaces the old pixels outright; translucent objects would
    // otherwise add up over their own earlier traces.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderFillRect(r, &region);
    draw_object(stage.root(), device, 1);
    draw_object(stage.systemLayer(), device, 1);
    // Drawn last in each region, so the bars cover content that reaches past the visible area.
    draw_bars(w, h);
  }
  // The clip and the target go back to their defaults, since present() copies the kept frame to
  // the whole window.
  SDL_RenderSetClipRect(r, nullptr);
  if (kept_frame_) SDL_SetRenderTarget(r, nullptr);
  if (window_) unshown_.insert(unshown_.end(), regions.begin(), regions.end());

  textures_->endFrame();
  // Comes after the tree is drawn, when every picture used in this frame has its last_used brought
  // up to date.
  release_pictures();
  // A recording covers one draw: it has to be set up again for the next.
  record_ = nullptr;
  // Forget texts whose objects are gone, now and then.
  if (++frames_ % 600 == 0)
    std::erase_if(text_memo_, [](const auto& entry) { return entry.second.owner.expired(); });
}

void Renderer::draw_bars(int w, int h) {
  // A window fitted to another shape shows the visible area between black bars; what lies beyond the
  // visible area stays hidden behind them, as beyond a phone's edges.
  const int bx = static_cast<int>(std::floor(screen_.barWidth()));
  // Rounded down, so a bar doesn't cover a pixel that is partly visible content: a bar of 10.7
  // becomes 10 pixels wide.
  const int by = static_cast<int>(std::floor(screen_.barHeight()));
  if (bx <= 0 && by <= 0) return;
  // The clip is set to the region being redrawn, so the bars touch no pixel outside it.
  SDL_RenderSetClipRect(renderer_.get(), SDL_RectEquals(&region_, &full_) ? nullptr : &region_);
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  // Left, right, top, bottom. In an 800 pixel wide window with bx = 100 the side bars cover 0..100
  // and 700..800; bars without a width or height are skipped below.
  const SDL_Rect bars[] = {{0, 0, bx, h}, {w - bx, 0, bx, h}, {0, 0, w, by}, {0, h - by, w, by}};
  for (const auto& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_.get(), &bar);
}

void Renderer::present() {
  // A surface in memory has nothing to be shown on: its pixels are read by the save methods.
  if (!renderer_ || surface_) return;
  if (keeps_frame_ && window_) {
    // The window's own pixels: only what was drawn since is shown again.
    SDL_RenderFlush(renderer_.get());
    // SDL batches draw calls, so the flush has to come first: otherwise these rectangles could be
    // shown before their pixels are drawn.
    if (!unshown_.empty())
      SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), static_cast<int>(unshown_.size()));
    unshown_.clear();
    return;
  }
  if (kept_frame_) {
    // The kept frame replaces the back buffer completely; blended, it could mix with whatever the
    // buffer held.
    SDL_SetTextureBlendMode(kept_frame_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_.get(), kept_frame_.get(), nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_.get());
}

// A PNG whatever the file's extension; saveFrame() goes by the name instead.
bool Renderer::savePng(const std::filesystem::path& file) { return save_frame_as(file, false); }

bool Renderer::saveFrame(const std::filesystem::path& file) {
  return save_frame_as(file, is_jpeg_name(file));
}

bool Renderer::save_frame_as(const std::filesystem::path& file, bool jpeg) {
  if (!renderer_) return false;
  sdl::Surface shot;
  SDL_Surface* source = surface_.get();
  // A surface in memory is encoded as it is; a window's pixels have to be read back from the
  // renderer first.
  if (!source) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    shot.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
    // The kept frame holds what was last drawn; a back buffer once shown may hold anything.
    if (kept_frame_) SDL_SetRenderTarget(renderer_.get(), kept_frame_.get());
    // The test of shot comes first, so a surface that couldn't be made is reported as a failed
    // read and never dereferenced.
    const bool read = shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888,
                                                   shot->pixels, shot->pitch) == 0;
    // Put back before the failure return too, or later drawing would still go to the kept frame.
    if (kept_frame_) SDL_SetRenderTarget(renderer_.get(), nullptr);
    if (!read) {
      log_.print(std::string("RENDER: can't read the frame: ") + SDL_GetError());
      return false;
    }
    // A borrowed pointer: shot owns the pixels and lives until the image is written.
    source = shot.get();
  }
  return write_image(source, file, jpeg);
}

// --- the tree ----------------------------------------------------------------------------------------

void Renderer::draw_object(const DisplayObject& obj, const Affine& parent, double parent_alpha) {
  // Leaves out the object with everything under it, since children are reached only through their
  // parent.
  if (!obj.isVisible) return;
  const double alpha = parent_alpha * obj.alpha;
  // Alpha multiplies down the tree: nothing under a (nearly) transparent object can show.
  if (alpha < kFaintestShown) return;
  // draw_masked() calls back here for the same object with masking_ set to it, which lets it
  // through and ends the recursion. It gets the parent's transform and alpha, because that second
  // call applies the object's own.
  if (obj.mask && masking_ != &obj) return draw_masked(obj, parent, parent_alpha);
  const Affine m = parent * obj.localTransform();
  switch (obj.kind()) {
    case DisplayObject::Kind::Group: {
      // draw_cached() returns false when the group has to be drawn child by child this time, and
      // the code then goes on to draw_children().
      const auto& group = static_cast<const Group&>(obj);
      // Inside an offscreen pass (a mask, a saved object, another group's picture) it is drawn plain.
      if (group.cached && caching_ && offscreen_level_ == 0 && draw_cached(group, m, alpha)) return;
      draw_children(group, m, alpha);
      return;
    }
    case DisplayObject::Kind::Container:
      draw_container(static_cast<const Container&>(obj), m, alpha);
      return;
    case DisplayObject::Kind::Image:
      draw_image(static_cast<const Image&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Rect:
    case DisplayObject::Kind::RoundedRect:
      draw_rect(static_cast<const Rect&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Circle:
      draw_circle(static_cast<const Circle&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Line:
      draw_line(static_cast<const Line&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Text:
      draw_text(static_cast<const Text&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Sprite:
      draw_sprite(static_cast<const Sprite&>(obj), m, alpha);
      break;
    case DisplayObject::Kind::Custom:
      break;
  }
}

void Renderer::draw_children(const Group& group, const Affine& m, double alpha) {
  // In the order they are stored: later children are drawn over earlier ones.
  for (const auto& child : group.children()) draw_object(*child, m, alpha);
}

void Renderer::draw_container(const Container& c, const Affine& m, double alpha) {
  // Clips to the container's box; under rotation to the box's bounds on screen.
  SDL_FPoint p[4];
  corners(m, c.localBounds(), nullptr, p);
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  // The edges are rounded, not the size, so containers that touch share an edge: 10.4 to 20.6
  // gives 10 to 21, 11 wide, where the size rounded by itself would be 10.
  const SDL_Rect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                     static_cast<int>(std::lround(x1) - std::lround(x0)),
                     static_cast<int>(std::lround(y1) - std::lround(y0))};
  SDL_Rect inside, layout;
  // Returns before either clip is changed, so there is nothing to restore.
  if (!SDL_IntersectRect(&clip_, &box, &inside) || !SDL_IntersectRect(&layout_clip_, &box, &layout)) return;
  // Kept on the stack, so nested containers each put back the clips of the one around them.
  const SDL_Rect saved = clip_, saved_layout = layout_clip_;
  clip_ = inside;
  layout_clip_ = layout;
  SDL_RenderSetClipRect(renderer_.get(), &clip_);
  draw_children(c, m, alpha);
  clip_ = saved;
  layout_clip_ = saved_layout;
  // Back at the whole frame the renderer gets no clip at all, the same state draw_frame() sets for
  // a full region.
  if (SDL_RectEquals(&clip_, &full_))
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
  else
    SDL_RenderSetClipRect(renderer_.get(), &clip_);
}

// Tests the points' bounding box against the current clip, not the frame, so objects outside the
// redrawn region cost no draw call. At least one point is needed. The comparisons are strict: a
// box that just touches the clip is still drawn.
bool Renderer::culled(const SDL_FPoint* p, int n) const {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
  }
  return x1 < clip_.x || y1 < clip_.y || x0 > clip_.x + clip_.w || y0 > clip_.y + clip_.h;
}

// --- objects ---------------------------------------------------------------------------------------

void Renderer::draw_image(const Image& img, const Affine& m, double alpha) {
  const Bounds box = img.localBounds();
  CachedTexture* tex = img.missing() ? nullptr : textures_->image(img.resolved, effect_of(img.effect));
  // An image marked as missing and one whose texture can't be had end the same way.
  if (!tex) return draw_missing(img.path, m, box, alpha, img.blendMode);
  draw_quad(tex, nullptr, m, box, look(img.fillColor(), alpha, img.blendMode), &img.quad);
}

void Renderer::draw_sprite(const Sprite& s, const Affine& m, double alpha) {
  const Bounds box = s.localBounds();
  const ImageSheet* sheet = s.currentSheet();
  const SheetFrame* frame = s.currentFrame();
  CachedTexture* tex =
      sheet && frame && !sheet->resolved.empty() ? textures_->image(sheet->resolved) : nullptr;
  // Past this line sheet and frame are both set, since the texture was looked up only with the two
  // at hand.
  if (!tex) return draw_missing(sheet ? sheet->path : "sprite", m, box, alpha, s.blendMode);

  // Frame coordinates are in the sheet's content units; an "-hd" sheet has more pixels per unit.
  const double k = sheet->sheetContentWidth > 0 ? double(tex->w) / sheet->sheetContentWidth : 1.0;
  // With a sheet 512 units wide and a texture of 1024 pixels, k is 2 and a frame at x = 10 starts
  // at pixel 20.
  const SDL_Rect src{static_cast<int>(std::lround(frame->x * k)), static_cast<int>(std::lround(frame->y * k)),
                     static_cast<int>(std::lround(frame->width * k)),
                     static_cast<int>(std::lround(frame->height * k))};
  Bounds dst = box;
  if (frame->trimmed && frame->sourceWidth > 0 && frame->sourceHeight > 0) {
    // The trimmed pixels sit at their place within the full frame.
    const double sx = box.width() / frame->sourceWidth, sy = box.height() / frame->sourceHeight;
    // For a full frame 100 wide in a box 50 wide, sx is 0.5: pixels trimmed to 60 wide at sourceX
    // 20 cover 10 to 40 of the box.
    dst.xMin = box.xMin + frame->sourceX * sx;
    dst.yMin = box.yMin + frame->sourceY * sy;
    dst.xMax = dst.xMin + frame->width * sx;
    dst.yMax = dst.yMin + frame->height * sy;
  }
  draw_quad(tex, &src, m, dst, look(s.fillColor(), alpha, s.blendMode));
}

void Renderer::draw_rect(const Rect& r, const Affine& m, double alpha) {
  const Bounds box = r.localBounds();
  // The fill comes before the stroke, whose inner half lies over it. Only rounded corners and
  // effects need a mask texture; other fills, distorted ones among them, go out as a plain quad.
  if (r.fillColor().a > 0) {
    const Look fill = look(r.fillColor(), alpha, r.blendMode);
    if (r.effect)  // the effect works on the rectangle's own pixels: a mask texture, not a fill
      draw_shape(m, box, r.cornerRadius, 0, fill, &*r.effect, &r.quad);
    else if (r.cornerRadius > 0 && !r.quad.distorted())
      draw_shape(m, box, r.cornerRadius, 0, fill);
    else
      draw_quad(nullptr, nullptr, m, box, fill, &r.quad);
  }
  if (r.strokeWidth > 0 && r.strokeColor().a > 0) {
    const Look stroke = look(r.strokeColor(), alpha, r.blendMode);
    // A rounded outline comes from a ring texture; a square one is eight triangles and needs none.
    if (r.cornerRadius > 0)
      draw_shape(m, box, r.cornerRadius, r.strokeWidth, stroke);
    else
      draw_stroke_ring(m, box, r.strokeWidth, stroke);
  }
}

void Renderer::draw_circle(const Circle& c, const Affine& m, double alpha) {
  const Bounds box = c.localBounds();
  // A circle is a rounded box with its own radius at the corners, so it shares the texture cache
  // of rounded rectangles.
  if (c.fillColor().a > 0) draw_shape(m, box, c.radius(), 0, look(c.fillColor(), alpha, c.blendMode));
  if (c.strokeWidth > 0 && c.strokeColor().a > 0)
    draw_shape(m, box, c.radius(), c.strokeWidth, look(c.strokeColor(), alpha, c.blendMode));
}

void Renderer::draw_line(const Line& l, const Affine& m, double alpha) {
  const auto& pts = l.points();
  if (pts.size() < 2 || l.strokeColor().a <= 0) return;
  const Look lk = look(l.strokeColor(), alpha, l.blendMode);
  std::vector<SDL_FPoint> p;
  p.reserve(pts.size());
  for (const auto& q : pts) p.push_back(to_sdl(m.apply(q)));
  if (culled(p.data(), static_cast<int>(p.size()))) return;
  ++objects_;

  const double width = std::max(l.strokeWidth, 1.0) * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  // Up to this width SDL's own one-pixel lines serve, which spares building triangles.
  if (width <= 1.5) {
    SDL_SetRenderDrawBlendMode(renderer_.get(), cheapest_blend(lk.blend, true, lk.color.a));
    SDL_SetRenderDrawColor(renderer_.get(), lk.color.r, lk.color.g, lk.color.b, lk.color.a);
    SDL_RenderDrawLinesF(renderer_.get(), p.data(), static_cast<int>(p.size()));
    if (record_) record({.kind = DrawCall::Kind::Lines, .color = lk.color, .blend = lk.blend, .points = p});
    return;
  }
  // Thick lines: one quad per segment, all in one batch.
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const float dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
    const float len = std::hypot(dx, dy);
    // A repeated point gives a segment without a direction, and the division below would be by
    // zero.
    if (len <= 0) continue;
    // The segment's normal, half the width long: from (0, 0) to (10, 0) at width 4 it is (0, 2),
    // so the quad reaches from y = 2 to y = -2.
    const float nx = -dy / len * float(width / 2), ny = dx / len * float(width / 2);
    const int base = static_cast<int>(v.size());
    for (const SDL_FPoint q :
         {SDL_FPoint{p[i].x + nx, p[i].y + ny}, SDL_FPoint{p[i + 1].x + nx, p[i + 1].y + ny},
          SDL_FPoint{p[i + 1].x - nx, p[i + 1].y - ny}, SDL_FPoint{p[i].x - nx, p[i].y - ny}})
      v.push_back({q, lk.color, {0, 0}});
    // The indices count from base because all segments share one vertex list, four vertices each.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  draw_triangles(v, idx, nullptr, lk.blend);
}

void Renderer::draw_text(const Text& t, const Affine& m, double alpha) {
  if (t.text().empty()) return;
  // A bitmap font that can't be loaded (logged once) leaves the text to the ordinary fonts.
  if (!t.bitmapFont.empty())
    if (const auto font = bitmap_->fonts.font(t.bitmapFont)) return draw_bitmap_text(t, *font, m, alpha);
  const double scale = screen_.contentScale();
  // Rendered at its size on screen rather than stretched: 12 units at a scale of 1.5 make 18
  // pixels. Tiny texts still get 1 pixel.
  const int px = std::max(1, static_cast<int>(std::lround(t.fontSize() * scale)));
  const Bounds box = t.localBounds();

  const FillEffect* effect = effect_of(t.effect);
  const std::string& effect_key = effect ? effect->cacheKey() : kNoEffect;
  bool fresh = false;
  TextMemo& memo = memo_of(t, px, effect_key, nullptr, fresh);
  // Built only for a fresh memo, since most frames show a text unchanged. Line breaks keep the
  // numbers apart. The font size goes in beside px because 12 and 12.2 can round to the same
  // pixels and still wrap differently.
  if (fresh)
    memo.key = t.font() + '\n' + std::to_string(px) + '\n' + std::to_string(t.wrapWidth()) + '\n' +
               std::to_string(static_cast<int>(t.align())) + '\n' + std::to_string(t.fontSize()) + '\n' +
               t.text() + effect_key;
  // Handed to the cache rather than run here, so laying out and rendering are left for when a
  // texture is needed. It captures locals by reference and must not be kept beyond the call.
  const auto render = [&] {
    const auto layout = fonts_->layout(t.text(), t.font(), t.fontSize(), t.wrapWidth());
    return fonts_->render(layout, t.font(), px, static_cast<int>(std::lround(box.width() * scale)),
                          t.align());
  };
  CachedTexture* tex = textures_->text(memo.key, render, effect);
  // The colour is applied here and isn't part of the key: lines are rendered white, so a text that
  // changes colour keeps its texture.
  if (tex) draw_quad(tex, nullptr, m, box, look(t.fillColor(), alpha, t.blendMode), &t.quad);
}

bool Renderer::TextMemo::matches(const Text& t, int pixels, const std::string& effect_key,
                                 const BitmapFont* bitmap_font) const {
  // The owner is checked first because memos are filed by address, and a new text can take a
  // destroyed one's place. Numbers are compared before strings, so a changed text is usually found
  // out cheaply.
  return owner.lock().get() == &t && revision == t.revision() && px == pixels && size == t.fontSize() &&
         wrap == t.wrapWidth() && align == t.align() && bitmap == bitmap_font && text == t.text() &&
         font == t.font() && effect == effect_key;
}

// What the text showed last, when it still shows that; else the memo made afresh (fresh set).
Renderer::TextMemo& Renderer::memo_of(const Text& t, int px, const std::string& effect_key,
                                      const BitmapFont* bitmap, bool& fresh) {
  // A text not seen before gets an empty memo; it has no owner, so it doesn't match and is made
  // afresh.
  TextMemo& memo = text_memo_[&t];
  fresh = !memo.matches(t, px, effect_key, bitmap);
  if (fresh) {
    // Positional: the values have to follow the order of TextMemo's fields. The key and the layout
    // start empty and are filled by the caller, draw_text() the one and draw_bitmap_text() the
    // other.
    memo = TextMemo{t.weak_from_this(), t.revision(), px,         t.fontSize(),
                    t.text(),           t.font(),     effect_key, "",
                    t.wrapWidth(),      t.align(),    bitmap,     {}};
  }
  return memo;
}

void Renderer::draw_bitmap_text(const Text& t, const BitmapFont& font, const Affine& m, double alpha) {
  const Bounds box = t.localBounds();
  CachedTexture* atlas = textures_->image(font.atlas.string());
  if (!atlas) return draw_missing(font.atlas.filename().string(), m, box, alpha, t.blendMode);
  const Look lk = look(t.fillColor(), alpha, t.blendMode);
  bool fresh = false;
  // A pixel size of 0 is passed because this layout is in content units and doesn't depend on the
  // screen's scale.
  TextMemo& memo = memo_of(t, 0, kNoEffect, &font, fresh);
  if (fresh) memo.layout = layout_bitmap_text(font, t.text(), t.fontSize(), t.wrapWidth(), t.align());
  for (const auto& g : memo.layout.glyphs) {
    const SDL_Rect src{g.glyph->x, g.glyph->y, g.glyph->width, g.glyph->height};
    // Glyph positions count from the box's top-left corner; the transform is applied to each
    // glyph's quad on its own.
    const double left = box.xMin + g.x, top = box.yMin + g.y;
    draw_quad(atlas, &src, m, {left, top, left + g.width, top + g.height}, lk);
  }
}

void Renderer::draw_missing(const std::string& path, const Affine& m, const Bounds& box, double alpha,
                            BlendMode mode) {
  Look lk{kMissingColor, blend(mode)};
  // The box and its label take the same alpha, so a faded object's mark is as faint as the object
  // would be.
  lk.color.a = channel(alpha);
  draw_quad(nullptr, nullptr, m, box, lk);
  draw_label(base_name(path), m, box, alpha);
}

void Renderer::draw_label(const std::string& label, const Affine& m, const Bounds& box, double alpha) {
  if (label.empty()) return;
  // One line, made smaller until it fits the box.
  double size = std::clamp(box.height() / 4, 5.0, 12.0);
  const double natural = fonts_->layout(label, "", size, 0).width;
  // Width grows about in step with size: a label 90 wide at size 10, in a box 50 wide, is set at
  // 10 * 45 / 90 = 5.
  if (natural > box.width() * 0.9) size *= box.width() * 0.9 / natural;
  // Too small to read, or taller than its box: the coloured box is left without a name.
  if (size < 4 || size > box.height()) return;
  const double scale = screen_.contentScale();
  const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
  // The prefix sets labels apart from the keys draw_text() builds in the same cache.
  CachedTexture* tex = textures_->text("label\n" + std::to_string(px) + '\n' + label, [&] {
    const auto layout = fonts_->layout(label, "", size, 0);
    return fonts_->render(layout, "", px, 0, TextAlign::Left);
  });
  if (!tex) return;
  // Centred in the box at the texture's own size.
  const double w = tex->w / scale, h = tex->h / scale;
  const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  draw_quad(tex, nullptr, m, {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2},
            {SDL_Color{255, 255, 255, channel(alpha)}, SDL_BLENDMODE_BLEND});
}

// --- primitives ------------------------------------------------------------------------------------

void Renderer::draw_shape(const Affine& m, const Bounds& box, double radius, double stroke, const Look& look,
                          const FillEffect* effect, const QuadPath* quad) {
  const double sx = scale_x(m), sy = scale_y(m);
  // Radius and stroke follow the smaller scale, so corners stay round and the outline even when
  // the axes are scaled differently.
  const double k = std::min(sx, sy);
  const int w = static_cast<int>(std::lround(box.width() * sx));
  const int h = static_cast<int>(std::lround(box.height() * sy));
  // A stroke is at least one pixel wide, as 0 asks for a filled shape.
  const int spx = stroke > 0 ? std::max(1, static_cast<int>(std::lround(stroke * k))) : 0;
  if (w <= 0 || h <= 0) return;
  // The texture is made for this very pixel size, so edges stay sharp; a shape being scaled asks
  // for another texture at each new size.
  CachedTexture* tex = textures_->roundedBox(w, h, static_cast<int>(std::lround(radius * k)), spx, effect);
  if (!tex) return;
  // A ring's texture reaches half the stroke beyond the box.
  draw_quad(tex, nullptr, m, stroke > 0 ? grown(box, spx / 2.0 / k) : box, look, quad);
}

void Renderer::draw_stroke_ring(const Affine& m, const Bounds& box, double stroke, const Look& look) {
  SDL_FPoint outer[4], inner[4];
  // The stroke is centred on the box's edge: half its width lies outside, half inside.
  corners(m, grown(box, stroke / 2), nullptr, outer);
  corners(m, grown(box, -stroke / 2), nullptr, inner);
  if (culled(outer, 4)) return;
  std::vector<SDL_Vertex> v;
  for (const auto& p : outer) v.push_back({p, look.color, {0, 0}});
  for (const auto& p : inner) v.push_back({p, look.color, {0, 0}});
  std::vector<int> idx;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // Outer corners are vertices 0 to 3, inner ones 4 to 7. The top side (i = 0, j = 1) is made of
    // 0, 1, 5 and 0, 5, 4. The sides meet at the corners without overlapping, so a translucent
    // outline has no darker spots there.
    idx.insert(idx.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
  }
  draw_triangles(v, idx, nullptr, look.blend);
}

void Renderer::draw_triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx,
                              CachedTexture* tex, SDL_BlendMode blend) {
  if (v.empty()) return;
  SDL_Texture* t = tex ? tex->texture.get() : nullptr;
  const bool opaque = tex && tex->opaque;
  const SDL_BlendMode mode = cheapest_triangles_blend(blend, t != nullptr, opaque, v);
  if (t)
    SDL_SetTextureBlendMode(t, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_.get(), mode);
  // The list is indexed, so corners shared by two triangles are passed once.
  SDL_RenderGeometry(renderer_.get(), t, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
  // The record gets the blend asked for, not the mode used; cheapestBlend() derives the latter
  // again.
  if (record_)
    record({.kind = DrawCall::Kind::Triangles,
            .texture = t,
            .opaque = opaque,
            .blend = blend,
            .vertices = v,
            .indices = idx});
}

void Renderer::draw_quad(CachedTexture* tex, const SDL_Rect* src, const Affine& m, const Bounds& box,
                         const Look& look, const QuadPath* quad) {
  if (look.color.a == 0) return;
  // A quad whose corners haven't moved counts as none, which keeps the cheaper copies open to it.
  const bool distorted = quad && quad->distorted();
  SDL_FPoint p[4];
  corners(m, box, distorted ? quad : nullptr, p);
  if (culled(p, 4)) return;
  ++objects_;
  SDL_Renderer* r = renderer_.get();
  SDL_Texture* t = tex ? tex->texture.get() : nullptr;
  const SDL_BlendMode mode = cheapest_blend(look.blend, !t || tex->opaque, look.color.a);
  if (t) {
    // Blend and tint are stored in the texture, which other objects share, so they are set for
    // each draw and not assumed from the last.
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureColorMod(t, look.color.r, look.color.g, look.color.b);
    SDL_SetTextureAlphaMod(t, look.color.a);
  } else {
    SDL_SetRenderDrawBlendMode(r, mode);
    SDL_SetRenderDrawColor(r, look.color.r, look.color.g, look.color.b, look.color.a);
  }
  const auto copied = [&](const SDL_FRect& dst, double angle, SDL_RendererFlip flip) {
    if (!record_) return;
    record({.kind = t ? DrawCall::Kind::Copy : DrawCall::Kind::Fill,
            .texture = t,
            .opaque = tex && tex->opaque,
            .hasSrc = src != nullptr,
            .src = src ? *src : SDL_Rect{},
            .dst = dst,
            .angle = angle,
            .flip = flip,
            .color = look.color,
            .blend = look.blend});
  };

  if (!distorted && axis_aligned(m)) {
    // Edges snap to whole pixels: the software renderer truncates position and size apart, which
    // would open a one-pixel seam between images that touch.
    const float x0 = std::round(std::min(p[0].x, p[2].x)), x1 = std::round(std::max(p[0].x, p[2].x));
    // The smaller and larger of opposite corners are taken, as a flip swaps them. Images at
    // 0..10.4 and 10.4..20.8 become 0..10 and 10..21 and still touch.
    const float y0 = std::round(std::min(p[0].y, p[2].y)), y1 = std::round(std::max(p[0].y, p[2].y));
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!t) {
      SDL_RenderFillRectF(r, &dst);
      copied(dst, 0, SDL_FLIP_NONE);
      return;
    }
    // Sorting the corners lost the mirroring; the signs of the scales bring it back.
    const auto flip = static_cast<SDL_RendererFlip>((m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                    (m.d < 0 ? SDL_FLIP_VERTICAL : 0));
    if (flip)
      SDL_RenderCopyExF(r, t, src, &dst, 0, nullptr, flip);
    else
      SDL_RenderCopyF(r, t, src, &dst);
    copied(dst, 0, flip);
    return;
  }
  // Only for textures: SDL has no turned fill, so a rotated plain box goes on to the triangles.
  if (!distorted && t && orthogonal(m)) {
    // m = rotation x scale (x flip on y): one rotated copy about the box's centre.
    const double angle = std::atan2(m.b, m.a);
    const double sx = scale_x(m);
    // The second column turned back by the angle; a negative result means a mirrored object. For a
    // = 0, b = 1, c = 1, d = 0 the angle is 90 degrees and sy is -1: a quarter turn with a
    // vertical flip.
    const double sy = -std::sin(angle) * m.c + std::cos(angle) * m.d;
    // SDL turns a copy about the centre of its target when given no other point, so the unturned
    // box is placed around the transformed centre.
    const Point c = m.apply({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
    const double w = box.width() * sx, h = box.height() * std::abs(sy);
    const SDL_FRect dst{static_cast<float>(c.x - w / 2), static_cast<float>(c.y - h / 2),
                        static_cast<float>(w), static_cast<float>(h)};
    const SDL_RendererFlip flip = sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_RenderCopyExF(r, t, src, &dst, angle * 180 / std::numbers::pi, nullptr, flip);
    copied(dst, angle * 180 / std::numbers::pi, flip);
    return;
  }
  // Skew or moved corners: two triangles. Vertex colours carry the tint here.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (t && src && tex->w > 0 && tex->h > 0) {
    // Texture coordinates run from 0 to 1: a source at x = 64, 32 wide, in a 256 pixel texture
    // spans 0.25 to 0.375.
    u0 = float(src->x) / tex->w, v0 = float(src->y) / tex->h;
    u1 = float(src->x + src->w) / tex->w, v1 = float(src->y + src->h) / tex->h;
  }
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  const std::vector<SDL_Vertex> v = {{p[0], look.color, {u0, v0}},
                                     {p[1], look.color, {u1, v0}},
                                     {p[2], look.color, {u1, v1}},
                                     {p[3], look.color, {u0, v1}}};
  // Split along the diagonal from top left to bottom right. Each triangle maps the texture on its
  // own, so a strongly distorted picture bends along that line.
  draw_triangles(v, {0, 1, 2, 0, 2, 3}, tex, look.blend);
}

}  // namespace engine
