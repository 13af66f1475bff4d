#pragma once

// The start-up sequence of the editor and its interface language.

#include <memory>

namespace brixo {

class Prompter;
class TAboutForm;
class TForm1;
class TImportDPR;

// The windows that live as long as the program. The main window goes first
// when they are released, as it refers to the about box.
struct EditorWindows {
    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<TImportDPR> ImportDPR;
    std::unique_ptr<TForm1> Form1;

    EditorWindows();
    EditorWindows(EditorWindows&&) noexcept;
    ~EditorWindows();
};

// Everything between the application object and the message loop: the main
// window and its FormCreate, the about box, the empty form, the start-up
// translation and the recent files. `prompter` answers what is asked on the
// way (the real dialogs when none is given).
EditorWindows CreateEditorWindows(std::unique_ptr<Prompter> prompter = nullptr);

} // namespace brixo
