/*
 * Keeps alerts in a first-in, first-out queue and draws only the front one, as a group in the
 * stage's system layer. A button's tap goes through answer to close_front, which takes the alert
 * down, draws the next one and then runs the listener and the closed hook. The activity indicator
 * is a separate group in the same layer, kept below the open alert.
 */
#include "engine/Alerts.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"
#include "engine/Stage.h"

namespace engine {

namespace {
constexpr double kPanelWidth = 300, kPadding = 16, kGap = 10, kButtonHeight = 34, kStackedHeight = 30;
constexpr double kCentreX = Screen::kContentWidth / 2, kCentreY = Screen::kContentHeight / 2;
constexpr double kInner = kPanelWidth - 2 * kPadding;
}  // namespace

int Alerts::show(std::string title, std::string message, std::vector<std::string> buttons,
                 Listener listener) {
  if (buttons.empty()) buttons.emplace_back("OK");
  if (buttons.size() > kMaxButtons) buttons.resize(kMaxButtons);
  const int id = next_id_++;
  queue_.push_back({id, std::move(title), std::move(message), std::move(buttons), std::move(listener)});
  // A size of one means the new alert is the front one; with more, close_front draws it if its
  // turn comes.
  if (queue_.size() == 1) draw();
  return id;
}

void Alerts::setActivityIndicator(bool on) {
  if (!on) {
    if (indicator_) indicator_->removeSelf();
    indicator_.reset();
    return;
  }
  if (indicator_) return;
  indicator_ = stage_.newGroup(&stage_.systemLayer());
  indicator_->name = "activity indicator";
  // The indicator's group is added after an open alert's, so the alert is put back above it.
  if (drawn_) drawn_->toFront();
  auto blocker = stage_.newRect(indicator_.get(), kCentreX, kCentreY, 4000, 4000);
  blocker->setFillColor(0, 0, 0, 0);
  blocker->isHitTestable = true;
  blocker->addTouchListener([](const TouchEvent&) { return true; });
  blocker->addTapListener([](const TapEvent&) { return true; });
  stage_.newRoundedRect(indicator_.get(), kCentreX, kCentreY, 64, 64, 12)->setFillColor(0, 0, 0, 0.6f);
  constexpr int kDots = 8;
  for (int i = 0; i < kDots; ++i) {
    // The ring starts at the top and runs clockwise as y grows downwards: dot 0 lies 18 above the
    // centre and dot 2 lies 18 to its right. Opacity climbs from 0.3 to about 0.91 at dot 7.
    const double a = i * 2 * 3.14159265358979 / kDots;
    auto dot =
        stage_.newCircle(indicator_.get(), kCentreX + 18 * std::sin(a), kCentreY - 18 * std::cos(a), 4);
    dot->setFillColor(1, 1, 1, 0.3f + 0.7f * static_cast<float>(i) / kDots);
  }
}

// A dimmed screen that swallows every touch, and a rounded panel with the title, the message and the
// buttons: side by side when there are one or two, else one under the other.
void Alerts::draw() {
  const Alert& alert = queue_.front();
  drawn_ = stage_.newGroup(&stage_.systemLayer());
  drawn_->name = "alert";
  auto blocker = stage_.newRect(drawn_.get(), kCentreX, kCentreY, 4000, 4000);
  blocker->setFillColor(0, 0, 0, 0.45f);
  blocker->addTouchListener([](const TouchEvent&) { return true; });
  blocker->addTapListener([](const TapEvent&) { return true; });

  auto text = [&](const std::string& s, double size) {
    auto t = stage_.newText(drawn_.get(),
                            {.text = s, .width = kInner, .fontSize = size, .align = TextAlign::Center});
    t->setFillColor(0.15f, 0.15f, 0.2f);
    return t;
  };
  auto title = text(alert.title, 18);
  auto message = text(alert.message, 14);
  const std::size_t n = alert.buttons.size();
  const bool row = n <= 2;
  const double button_height = row ? kButtonHeight : kStackedHeight;
  // Three stacked buttons take 3 * 30 + 2 * 5 = 100, with half the usual gap between them.
  const double buttons_height = row ? kButtonHeight : n * kStackedHeight + (n - 1) * kGap / 2;
  // An empty message takes no room.
  const double message_height = alert.message.empty() ? 0 : message->height() + kGap;
  const double height = 2 * kPadding + title->height() + kGap + message_height + buttons_height;
  const double top = kCentreY - height / 2;

  auto panel = stage_.newRoundedRect(drawn_.get(), kCentreX, kCentreY, kPanelWidth, height, 14);
  panel->setFillColor(1, 1, 1);
  // Sending the panel and then the blocker to the back leaves the order blocker, panel, texts,
  // buttons.
  panel->toBack();
  blocker->toBack();
  title->y = top + kPadding + title->height() / 2;
  title->x = message->x = kCentreX;
  message->y = top + kPadding + title->height() + kGap + message->height() / 2;

  const double buttons_top = top + height - kPadding - buttons_height;
  const double row_width = row ? (kInner - (n - 1) * kGap) / n : kInner;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = row ? kCentreX - kInner / 2 + row_width / 2 + i * (row_width + kGap) : kCentreX;
    const double y = buttons_top + button_height / 2 + i * (row ? 0 : button_height + kGap / 2);
    auto button = stage_.newRoundedRect(drawn_.get(), x, y, row_width, button_height, 10);
    button->setFillColor(0.27f, 0.6f, 0.36f);
    button->name = "alert button " + std::to_string(i + 1);
    const int index = static_cast<int>(i) + 1;
    button->addTouchListener([](const TouchEvent&) { return true; });
    // This tap removes the button's own group while the button is dispatching; dispatchTap keeps
    // the object alive until it returns.
    button->addTapListener([this, index](const TapEvent&) {
      answer(index);
      return true;
    });
    auto label = stage_.newText(drawn_.get(), {.text = alert.buttons[i], .x = x, .y = y, .fontSize = 15});
    label->setFillColor(1, 1, 1);
    // A long label shrinks to fit its button.
    const double room = row_width - 12;
    if (label->width() > room) label->xScale = label->yScale = room / label->width();
  }
}

bool Alerts::answer(int index) {
  if (queue_.empty() || index < 1 || index > static_cast<int>(queue_.front().buttons.size())) return false;
  close_front(index);
  return true;
}

// The alert leaves the queue and the next is drawn before the listener runs, so the listener may
// call show: on an empty queue that draws at once, and drawing afterwards here would put up a
// second copy.
void Alerts::close_front(int index) {
  Alert closed = std::move(queue_.front());
  queue_.erase(queue_.begin());
  if (drawn_) drawn_->removeSelf();
  drawn_.reset();
  if (!queue_.empty()) draw();
  if (closed.listener) closed.listener(index);
  if (closed_hook_) closed_hook_();
}

void Alerts::dismiss(int id) {
  if (!queue_.empty() && queue_.front().id == id) return close_front(0);
  auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Alert& a) { return a.id == id; });
  if (it == queue_.end()) return;
  // The listener is moved out before the erase destroys its entry, and it runs after that because
  // it may change the queue itself. An alert still waiting was never drawn, so there is nothing to
  // take down.
  Listener listener = std::move(it->listener);
  queue_.erase(it);
  if (listener) listener(0);
  if (closed_hook_) closed_hook_();
}

std::optional<std::string> Alerts::openTitle() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().title;
}

// The pointer leads into the queue's storage, so it must not be kept across a show, answer or
// dismiss.
const std::vector<std::string>* Alerts::openButtons() const {
  return queue_.empty() ? nullptr : &queue_.front().buttons;
}

}  // namespace engine
