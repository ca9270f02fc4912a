#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// The phone's services as the desktop offers them: a native message box, haptic ticks and vibration,
// the display's size and density, the operating-system text and opening a link. In a window the message
// box and links are real; headless and in tests (the default) they are recorded and answered at once,
// so a test can read what the game asked for. Haptics and vibration are recorded no-ops everywhere (a
// desktop has neither).
class PlatformServices {
public:
    // One message box the game asked for.
    struct MessageBoxRecord {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        // The button chosen (index into buttons), or -1 when the box was closed without one.
        int answer = -1;
    };
    // The display the game runs on.
    struct DisplayInfo {
        int width = 0;
        int height = 0;
        float dpi = 0.0f;
    };

    // Native services for a window (message boxes on top of it, real links); nullptr goes back to the
    // recorder.
    static void UseWindow(SDL_Window* window);
    static bool Native() { return native_; }

    // Shows a message box with the buttons (the first is the default, also for Return) and returns the
    // chosen button, or -1 when closed without one or when it cannot be shown (an error line). The
    // recorder answers 0 (the first button; -1 for no buttons). onAnswer, when given, is called with the
    // same value before this returns.
    static int ShowMessageBox(const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons,
                              const std::function<void(int)>& onAnswer = {});
    // Every message box asked for since the last ClearRecords, in order.
    static const std::vector<MessageBoxRecord>& MessageBoxes() { return boxes_; }

    // A short haptic tick (a key press feeling). Recorded.
    static void HapticTick();
    // A device vibration. Recorded.
    static void Vibrate();
    static int HapticTicks() { return ticks_; }
    static int Vibrations() { return vibrations_; }

    // Opens a link in the browser (in a window); recorded always. False when it could not be opened.
    static bool OpenUrl(const std::string& url);
    static const std::vector<std::string>& OpenedUrls() { return urls_; }

    // The display's size in pixels and density in dots per inch: the window's display in a window,
    // else the headless defaults (the game picture's default size, 540 × 960, at 160 dpi).
    static DisplayInfo Display();
    // The operating system as a line of text, e.g. "Linux 6.1.0-18-amd64 x86_64".
    static std::string OperatingSystem();

    // Forgets every record (tests).
    static void ClearRecords();

private:
    static inline SDL_Window* window_ = nullptr;
    static inline bool native_ = false;
    static inline std::vector<MessageBoxRecord> boxes_;
    static inline std::vector<std::string> urls_;
    static inline int ticks_ = 0;
    static inline int vibrations_ = 0;
};

}  // namespace engine
