#pragma once
// The scene window: the amplifier's ten scenes by name, the current one
// highlighted, and one of three jobs (load, save, delete) on the chosen row.
// The logic is DeviceScenes; this window asks the questions, shows the name
// dialog and its own loading indicator.
#include "DeviceScenes.h"
#include "LoadingWnd.h"
#include "ModalWnd.h"

#include <array>

class QComboBox;
class QLabel;
class QListWidget;

namespace dravo {

class CSceneWnd : public CModalWnd, public SceneWindowUser {
    Q_OBJECT
public:
    // `replies` receives the workers' and the amplifier's messages for this
    // window and hands them to HandleMessage while the window is open.
    CSceneWnd(QWidget* owner, EqualizerManager& manager, MessageSink& replies, SceneMode mode);
    ~CSceneWnd() override;

    // Messages for the scene window (loading pair, acknowledgements,
    // current scene), on the user-interface thread.
    void HandleMessage(const Message& message);

    DeviceScenes& scenes() { return mScenes; }
    QListWidget* list() const { return mList; }
    QComboBox* encodingBox() const { return mEncoding; }
    QLabel* rowLabel(int row) const { return mRows.at(static_cast<std::size_t>(row)).value; }
    int highlightedRow() const { return mHighlighted; }
    bool loadingShown() const { return mLoading.IsShown(); }

    // --- SceneWindowUser ---
    int ask(const std::string& text) override;
    void tell(const std::string& text) override;
    int askName(std::u16string& name) override;
    void showRow(int row, const std::string& name) override;
    void highlightRow(int row) override;
    void showLoading() override;
    void hideLoading() override;

protected:
    void Notify(const Notification& n) override;

private:
    struct Row {
        QWidget* widget = nullptr;
        QLabel* number = nullptr;
        QLabel* value = nullptr;
    };

    void buildRows();
    void buildEncodingBox();
    void changeEncoding(int index);
    // A layout control by name; a missing one is a broken skin.
    template <typename T>
    T* required(const char* name);

    EqualizerManager& m;
    DeviceScenes mScenes;
    QListWidget* mList = nullptr;
    QComboBox* mEncoding = nullptr;
    std::array<Row, kSceneNameSlots> mRows{};
    int mHighlighted = -1;
    LoadingIndicator mLoading{this};
};

} // namespace dravo
