#pragma once
// The loading panel of the menu (`loading`), shown by the start button. The first
// time it is shown it puts a picture and a random driver name on every rival slot,
// adds those names to the record's pool of rival names (each rival of the coming
// match takes one out), and loads the match "SA_Demo" in the background, showing
// "LOADING...NN%" (the percentage cut, never rounded up) until the match replaces
// the menu.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class changescene : public engine::Component {
public:
    engine::Handle<engine::ui::Text> progresstxt;
    std::vector<engine::Handle<engine::ui::Image>> icon;  // the rivals' pictures
    std::vector<std::string> resouresicon;  // sprites to choose from; the first 8 are used
    std::vector<std::string> namelist;      // names to choose from; the 22 below are added
    std::vector<engine::Handle<engine::ui::Text>> nametext;  // the rivals' name slots
    std::shared_ptr<engine::AsyncOperation> async;
    int progress = 0;

    static constexpr std::array<const char*, 22> kRivalNames = {
        "Andy", "cecil",   "Brown", "Bruce",   "Eddie", "Daniel", "Ford", "Gaby",
        "Hank", "Ivan",    "Ken",   "Laurent", "Mike",  "Noah",   "Owen", "Jack",
        "Paul", "Leonard", "Jerry", "Ray",     "Tom",   "Van"};
    // "LOADING..." and the fraction as a whole percentage, cut: 0.456 gives 45.
    static std::string progressText(float fraction);

    void Start() override;
    void Update() override;
    void reflect(engine::Fields& f) override;

private:
    engine::Routine loadScene();
};
