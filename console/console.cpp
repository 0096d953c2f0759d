/*
 * Keys come from the rest of a function-key string first and only then from the backend, whose
 * answer may start such a string. Showing the screen also sounds the bells the model has counted,
 * and its time is kept to limit how often polling shows it again.
 */
#include "console/console.h"

namespace con {

namespace {
constexpr int64_t kFrameMs = 16;  // a read without waiting shows the screen at most this often
}

Console::Console(Screen& screen, Backend& backend, Clock& clock, Printer& printer,
                 FileSystem& file_system)
    : screen_(screen),
      backend_(backend),
      clock_(clock),
      printer_(printer),
      file_system_(file_system) {}

std::string Console::translate(std::string key) {
  if (key.size() == 2 && key[0] == '\0') {
    // F1 to F10 have the second bytes 59 to 68: ';' is 59 and gives entry 1.
    const int n = static_cast<unsigned char>(key[1]) - 58;
    if (n >= 1 && n <= 10 && !function_keys_[n].empty()) {
      const std::string& text = function_keys_[n];
      // Nothing is overwritten here, since both readers empty `pending_` before they ask for a new
      // key.
      pending_.assign(text.begin() + 1, text.end());
      return std::string(1, text[0]);
    }
  }
  return key;
}

std::string Console::read_key(bool show) {
  if (!pending_.empty()) {
    std::string key(1, pending_.front());
    pending_.pop_front();
    return key;
  }
  std::string key = translate(backend_.read_key(false));
  if (show && clock_.monotonic_ms() - last_present_ms_ >= kFrameMs) present();
  return key;
}

std::string Console::wait_key() {
  printer_.flush();
  if (!pending_.empty()) {
    std::string key(1, pending_.front());
    pending_.pop_front();
    return key;
  }
  present();
  return translate(backend_.read_key(true));
}

void Console::set_function_key(int n, std::string_view text) {
  if (n < 1 || n > 10) throw RuntimeError(kIllegalCall);
  function_keys_[n] = std::string(text.substr(0, 15));
}

void Console::sound_bells() {
  // Several bells counted since the last look sound as one.
  if (screen_.bell_count() > bells_sounded_) {
    backend_.bell();
    bells_sounded_ = screen_.bell_count();
  }
}

void Console::beep() {
  screen_.beep();
  sound_bells();
}

void Console::present() {
  sound_bells();
  backend_.present(screen_);
  last_present_ms_ = clock_.monotonic_ms();
}

}  // namespace con
