#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Display.h"
#include "engine/System.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/Fonts.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Textures.h"
#include "engine/text/BitmapFont.h"

namespace engine {

class Files;
class Log;
class Screen;
class Stage;

// A part of a cached group's picture drawn in one copy: opaque (copied) or not (blended).
struct PictureSpan {
  SDL_Rect area{};  // in the picture's pixels
  bool opaque = false;
};

// Draws the display tree with SDL2: the stage's root, then its system layer, letterboxed as the screen
// says (uniform content scale, content area centred, black where nothing is drawn). Every object goes
// through the cheapest SDL call that draws it right: a plain copy or fill when it is axis-aligned, a
// rotated copy when it is rotated, triangles only for skew and distorted corners.
class Renderer {
 public:
  // Into a software surface of the screen's pixel size; needs no window and no display server.
  static std::unique_ptr<Renderer> offscreen(Screen& screen, const Files& files, Log& log);
  // Into a window, accelerated where the system offers it, else in software. Null when neither works.
  static std::unique_ptr<Renderer> forWindow(SDL_Window* window, Screen& screen, const Files& files,
                                             Log& log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the frame and draws the stage into it.
  void draw(Stage& stage);
  // Draws again only what changed since the last draw, clipped to the rectangles it lies in, over what the
  // frame kept (a window's frame is kept in a texture of its own where the back-end doesn't keep it);
  // all of it when the frame's size or scale changed. Whether anything was drawn.
  bool drawIfChanged(Stage& stage);
  // Cached groups draw from their pictures (the default), or every frame like plain groups.
  void setGroupCaching(bool on) { caching_ = on; }
  // Shows the drawn frame in the window (nothing offscreen).
  void present();
  // The last drawn frame as a PNG file; false (logged) when it can't be written or FILE is not a
  // regular file.
  bool savePng(const std::filesystem::path& file);
  // The last drawn frame, or one object drawn by itself (without its ancestors' alpha) cropped to its
  // bounds on screen, as an image file: JPEG for a name ending in ".jpg" or ".jpeg", PNG otherwise.
  // False (logged) when there is nothing to save or it can't be written.
  bool saveFrame(const std::filesystem::path& file);
  bool saveObject(const DisplayObject& obj, const std::filesystem::path& file);

  // The fonts of ordinary texts.
  const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }
  // The stage's text metrics should be these, so layout and drawing agree: bitmap-font texts measured by
  // their bitmap font, the others by fonts(). They stay valid after the renderer is gone.
  std::shared_ptr<TextMetrics> textMetrics() const { return {bitmap_, &bitmap_->metrics}; }

  // The texture figures of the system information.
  GraphicsInfo graphicsInfo() const;

  struct Stats {
    std::size_t objects = 0;         // objects drawn in the last frame
    std::uint64_t frames = 0;        // frames drawn since the start
    std::uint64_t uploads = 0;       // textures made since the start
    std::size_t generated = 0;       // shape and text textures kept now
    std::uint64_t cacheRedraws = 0;  // cached groups' pictures drawn since the start
    std::size_t cachedPictures = 0;  // cached groups' pictures kept now
    std::size_t cachedPixels = 0;    // their pixels
    std::size_t redrawnPixels = 0;   // pixels of the rectangles drawn in the last frame drawn
  };
  Stats stats() const;

  // One SDL call of a drawn frame. Benchmarks record a frame and replay its calls with SDL alone.
  struct DrawCall {
    enum class Kind { Fill, Copy, Triangles, Lines } kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // Copy, and Triangles with a texture
    bool opaque = false;             // the texture lets nothing through
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // what the look asked for
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
    // Blending only where it can change a pixel: not for an opaque source at full alpha.
    SDL_BlendMode cheapestBlend() const;
  };
  // Keeps every SDL call of the next draw() in `into` (not owned; null stops).
  void recordNextFrame(std::vector<DrawCall>* into) { record_ = into; }
  SDL_Renderer* sdl() const { return renderer_.get(); }

 private:
  struct Look {
    SDL_Color color{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  };

  Renderer(Screen& screen, const Files& files, Log& log);
  bool make_offscreen_target();
  bool save_frame_as(const std::filesystem::path& file, bool jpeg);
  static bool is_jpeg_name(const std::filesystem::path& file);
  // Writes the surface as a PNG or JPEG file (its folder made when missing; a regular file only, see
  // Files::writeRegular); false, logged, on failure.
  bool write_image(SDL_Surface* surface, const std::filesystem::path& file, bool jpeg) const;
  // Draws the stage, all of it or what changed; whether anything was drawn.
  bool draw_changes(Stage& stage, bool whole);
  // Whether SDL draws the item with other pixels where a clip cuts through it: a scaled upright copy is
  // sampled from where the clip starts (its masked pass likewise).
  bool changes_where_cut(const DrawnItem& item);
  // Whether the group's picture shows what the group holds now, so that it draws from the picture
  // (asked once a frame for each group).
  bool picture_current(const Group& group);
  // Draws the stage into each region of the frame in turn, clipped to it.
  void draw_frame(Stage& stage, const std::vector<SDL_Rect>& regions);
  // What the frame's look depends on besides the tree: its size, scale and content origin.
  std::uint64_t frame_key() const;
  // The window's kept frame, made at w x h when missing or of another size; whether it was made anew.
  bool prepare_kept_frame(int w, int h);
  Affine device_transform() const;
  static std::optional<std::string> encode_image(SDL_Surface* surface, bool jpeg);
  void draw_object(const DisplayObject& obj, const Affine& parent, double parent_alpha);
  // A cached group from its picture, the picture drawn first where it is missing or out of date. False
  // when the group can't be cached (something in it blends otherwise than normally): drawn plain then.
  bool draw_cached(const Group& group, const Affine& m, double alpha);
  struct GroupPicture;
  // Draws the group's children, the group at m, into region of a picture; false (logged) when it can't.
  bool make_picture(const Group& group, const Affine& m, const SDL_Rect& region, std::uint64_t state,
                    GroupPicture& picture);
  // Drops the pictures of groups gone from the tree or long undrawn.
  void release_pictures();
  // --- offscreen passes (masks, saved objects) ---
  // The object drawn into an offscreen target, its alpha multiplied by its mask's luminance, then laid
  // into the frame.
  void draw_masked(const DisplayObject& obj, const Affine& parent, double parent_alpha);
  // Runs draw into a cleared offscreen target with region as the clip, and reads the region back as
  // premultiplied ARGB8888 pixels. False when the back-end can't.
  bool render_offscreen(const SDL_Rect& region, const std::function<void()>& draw,
                        std::vector<Uint32>& pixels);
  struct MaskPixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> luminance;  // w x h, row by row
  };
  const MaskPixels* mask_pixels(const Mask& mask);
  void draw_children(const Group& group, const Affine& m, double alpha);
  void draw_container(const Container& c, const Affine& m, double alpha);
  void draw_image(const Image& img, const Affine& m, double alpha);
  void draw_rect(const Rect& r, const Affine& m, double alpha);
  void draw_circle(const Circle& c, const Affine& m, double alpha);
  void draw_line(const Line& l, const Affine& m, double alpha);
  void draw_text(const Text& t, const Affine& m, double alpha);
  // Each glyph's atlas rectangle, tinted by the text's colour.
  void draw_bitmap_text(const Text& t, const BitmapFont& font, const Affine& m, double alpha);
  void draw_sprite(const Sprite& s, const Affine& m, double alpha);
  void draw_missing(const std::string& path, const Affine& m, const Bounds& box, double alpha,
                    BlendMode mode);
  void draw_label(const std::string& label, const Affine& m, const Bounds& box, double alpha);
  // Black over what lies beyond the visible area in a w x h target (the letterbox of a fitted window).
  void draw_bars(int w, int h);
  // A textured (tex) or solid (tex null) box in local coordinates, the corners moved by `quad` if given.
  void draw_quad(CachedTexture* tex, const SDL_Rect* src, const Affine& m, const Bounds& box,
                 const Look& look, const QuadPath* quad = nullptr);
  // A shape mask (rounded box, circle, ring) of pixel size matching the box under m.
  // With an effect, the mask has the effect applied; `quad` moves the corners as for draw_quad.
  void draw_shape(const Affine& m, const Bounds& box, double radius, double stroke, const Look& look,
                  const FillEffect* effect = nullptr, const QuadPath* quad = nullptr);
  void draw_stroke_ring(const Affine& m, const Bounds& box, double stroke, const Look& look);
  void draw_triangles(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, CachedTexture* tex,
                      SDL_BlendMode blend);
  void record(DrawCall call);
  Look look(const Color& c, double alpha, BlendMode mode) const;
  SDL_BlendMode blend(BlendMode mode) const;
  bool culled(const SDL_FPoint* p, int n) const;

  Screen& screen_;
  const Files& files_;
  Log& log_;
  sdl::Surface surface_;  // the offscreen target; null for a window
  sdl::Renderer renderer_;
  std::unique_ptr<TextureCache> textures_;
  std::shared_ptr<FontLibrary> fonts_;
  // The bitmap fonts and the metrics over both kinds of font, kept together for the metrics' sake.
  struct BitmapText {
    BitmapText(const Files& files, Log& log, std::shared_ptr<FontLibrary> fonts);
    BitmapFonts fonts;
    BitmapAwareMetrics metrics;
  };
  std::shared_ptr<BitmapText> bitmap_;
  SDL_BlendMode screen_blend_ = SDL_BLENDMODE_ADD;
  SDL_Rect clip_{};
  SDL_Rect full_{};
  // The clip of the containers alone, without the region being drawn: what a cached group shows.
  SDL_Rect layout_clip_{};
  // Where the frame is drawn now (all of it or a changed region), and the pixels drawn in the last frame.
  SDL_Rect region_{};
  std::size_t redrawn_pixels_ = 0;
  std::size_t objects_ = 0;
  std::uint64_t frames_ = 0;
  std::vector<DrawCall>* record_ = nullptr;
  // Offscreen targets of the frame's size, one a nesting level; the mask images' luminance by file.
  std::vector<sdl::Texture> targets_;
  std::size_t offscreen_level_ = 0;
  const DisplayObject* masking_ = nullptr;  // the object whose mask is being applied now
  std::unordered_map<std::string, MaskPixels> mask_pixels_;

  // A cached group's children drawn by themselves: straight-alpha pixels of `region` of the frame, drawn
  // with the group at `m` in a frame of `frame_w` x `frame_h`.
  struct GroupPicture {
    std::weak_ptr<const DisplayObject> owner;
    sdl::Texture texture;            // null until the group has shown the same for two frames in a row
    std::vector<PictureSpan> spans;  // what of it is drawn, and how
    std::uint64_t state = 0;
    SDL_Rect region{};
    Affine m;
    int frame_w = 0, frame_h = 0;
    std::uint64_t last_used = 0;
    // What the group showed in the last frame it was drawn.
    std::uint64_t seen_state = 0;
    Affine seen_m;
    SDL_Rect seen_region{};
  };
  std::unordered_map<const Group*, GroupPicture> group_pictures_;
  bool caching_ = true;
  std::uint64_t cache_redraws_ = 0;
  // What the last frame drew, to tell what the next one changes.
  DirtyRegions dirty_;
  std::vector<DrawnItem> items_;
  std::vector<SDL_Rect> uncut_;
  std::unordered_map<const Group*, bool> current_pictures_;
  std::optional<std::uint64_t> frame_key_;
  // A window back-end that doesn't keep its frame from one present to the next (OpenGL's back buffer)
  // draws into this texture, copied to the window when shown.
  bool keeps_frame_ = true;
  sdl::Texture kept_frame_;
  // The window drawn into (null offscreen), and the regions drawn since it last showed them.
  SDL_Window* window_ = nullptr;
  std::vector<SDL_Rect> unshown_;

  // What each text object showed last, so an unchanged text finds its texture without building a key.
  // Bitmap-font texts keep their glyph layout the same way.
  struct TextMemo {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t revision = 0;
    int px = 0;
    double size = 0;
    std::string text, font, effect, key;
    double wrap = 0;
    TextAlign align = TextAlign::Left;
    const BitmapFont* bitmap = nullptr;
    BitmapTextLayout layout;
    // Whether the memo describes t as it is now (px: the pixel size of an ordinary text).
    bool matches(const Text& t, int px, const std::string& effect_key, const BitmapFont* bitmap) const;
  };
  TextMemo& memo_of(const Text& t, int px, const std::string& effect_key, const BitmapFont* bitmap,
                    bool& fresh);
  std::unordered_map<const DisplayObject*, TextMemo> text_memo_;
};

}  // namespace engine
