/*
 * Passes the game's requests to the desktop through SDL while a window is set, and answers them
 * with fixed values otherwise. The mode and the records are static, so the whole program shares
 * them. Requests are recorded in both modes, which means the records tell what was asked for, not
 * what succeeded.
 */
#include "engine/platform/PlatformServices.h"

#include <SDL.h>
#include <sys/utsname.h>

#include "engine/core/Log.h"

namespace engine {

// The window is kept as a plain pointer and not owned, so nullptr must be passed before the window
// is destroyed.
void PlatformServices::UseWindow(SDL_Window* window) {
    window_ = window;
    native_ = window != nullptr;
}

int PlatformServices::ShowMessageBox(const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons,
                                     const std::function<void(int)>& onAnswer) {
    MessageBoxRecord record{title, message, buttons, buttons.empty() ? -1 : 0};
    if (native_) {
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < buttons.size(); ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // A single button gets both flags, so Return and Escape both choose it; of three,
            // button 0 gets Return and button 2 Escape.
            if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            // The index serves as the button's id, so pressed comes back as an index into buttons.
            // The text is borrowed from buttons, which outlives the call.
            data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = window_;
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            Log::Error(std::string("Message box could not be shown: ") + SDL_GetError());
            pressed = -1;
        }
        record.answer = pressed;
    }
    // Recorded before the callback runs, so the callback finds this box in the list. The return
    // value comes from the local record, so it holds even if the callback clears the list.
    boxes_.push_back(record);
    if (onAnswer) onAnswer(record.answer);
    return record.answer;
}

void PlatformServices::HapticTick() {
    ++ticks_;
}

void PlatformServices::Vibrate() {
    ++vibrations_;
}

bool PlatformServices::OpenUrl(const std::string& url) {
    // Stored before the attempt, so a link that fails to open is listed too.
    urls_.push_back(url);
    if (!native_) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

PlatformServices::DisplayInfo PlatformServices::Display() {
    DisplayInfo info{540, 960, 160.0f};
    if (!native_) return info;
    int index = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the window's display; the first one is used
    // instead.
    if (index < 0) index = 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index, &bounds) == 0) {
        info.width = bounds.w;
        info.height = bounds.h;
    }
    float ddpi = 0, hdpi = 0, vdpi = 0;
    // Some drivers know no density; the default stays then.
    if (SDL_GetDisplayDPI(index, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 1.0f) info.dpi = ddpi;
    return info;
}

std::string PlatformServices::OperatingSystem() {
    std::string text = SDL_GetPlatform();
    struct utsname u;
    if (uname(&u) == 0) {
        text += ' ';
        text += u.release;
        text += ' ';
        text += u.machine;
    }
    return text;
}

// Leaves the window and the mode as they are.
void PlatformServices::ClearRecords() {
    boxes_.clear();
    urls_.clear();
    ticks_ = 0;
    vibrations_ = 0;
}

}  // namespace engine
