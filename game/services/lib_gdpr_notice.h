// The GDPR notice: once per install a thin bar about data protection at the top of the screen, with a
// text, a close button and a link to the privacy page behind the parental gate. The maker's service
// decides whether it shows, what it says, how long it stays and where the page is.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/net/Http.h"
#include "game/shell/lib_object.h"

namespace engine {
class Scene;
}

namespace game {
class Game;
}

namespace services {

// The pieces of a text between the literal matches of sep, from left to right, then the rest, appended
// to list: a text without a match gives one piece, an empty text one empty piece.
std::vector<std::string> my_split(const std::string& text, const std::string& sep,
                                  std::vector<std::string> list = {});

// What the bar shows, from the service's answer.
struct GdprNoticeRecord {
  std::string text;
  double close_time = 0;  // ms; 0: it stays until closed
  double y_offset = 0;
  std::string privacy_url;
  bool notify = false;  // the service wants the open and close reports
};

class LibGdprNotice;

// The bar on screen. Destroying it ends it whichever way it goes.
class GdprNoticeBar : public shell::ManagedObject {
 public:
  static constexpr double kLineStep = 13;
  static constexpr double kFontSize = 10;
  static constexpr double kFadeMs = 50;
  static constexpr const char* kCloseImage = "images/gdpr_notice/cancel.png";
  static constexpr const char* kFont = "DejaVuSans-Bold.ttf";  // the platform's bold system font

  GdprNoticeBar(shell::LibObject& lib, const shell::ObjectParams& params, LibGdprNotice& module,
                GdprNoticeRecord record);
  void create() override;
  void on_destroy() override;
  // Fades out, then destroys the bar.
  void close();

  bool clicked = false;
  double height() const { return height_; }
  const GdprNoticeRecord& record() const { return record_; }

 private:
  void on_shown();

  LibGdprNotice& module_;
  GdprNoticeRecord record_;
  double height_ = 0;
};

// The module `lib_gdpr_notice`; it starts itself when first loaded.
class LibGdprNotice {
 public:
  static constexpr const char* kPath = "/get_gdpr_config.php";
  static constexpr const char* kSeenFile = "gdpr_notice.json";

  explicit LibGdprNotice(game::Game& game);
  ~LibGdprNotice();
  LibGdprNotice(const LibGdprNotice&) = delete;
  LibGdprNotice& operator=(const LibGdprNotice&) = delete;

  void init();
  void destroy();
  void get_remote_data();
  void on_config_answer(const engine::HttpResponse& response);
  void apply_config(const nlohmann::json& answer);
  std::shared_ptr<GdprNoticeBar> new_notice(const GdprNoticeRecord& record);

  bool started() const { return started_; }
  const std::shared_ptr<GdprNoticeBar>& notice() const { return notice_; }
  const std::string& config_url() const { return config_url_; }
  const std::string& open_report_url() const { return open_url_; }
  const std::string& close_report_url() const { return close_url_; }

 private:
  friend class GdprNoticeBar;
  void log(const std::string& message) const;
  void write_seen_file();
  // A GET whose answer is not read; on_done, when given, hears whether it completed without a
  // network error.
  void send_report(const std::string& url, std::function<void(bool)> on_done = {});

  game::Game& game_;
  std::string config_url_, open_url_, close_url_;
  double top_inset_ = 0;
  bool started_ = false;
  engine::HttpRequestId config_request_ = 0;
  std::shared_ptr<GdprNoticeBar> notice_;
  engine::Scene* bound_scene_ = nullptr;
  engine::ListenerId scene_listener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
