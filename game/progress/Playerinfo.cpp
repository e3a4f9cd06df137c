#include "game/progress/Playerinfo.h"

#include <charconv>
#include <climits>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace {

constexpr std::string_view kTag = "save";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The saved fields by their place in the save line.
constexpr std::array<std::string_view, 13> kFieldNames = {
    "gold",       "speed",         "power",       "earning",     "skinlist",
    "lastday",    "canbuyearning", "canbuypower", "canbuyspeed", "killzombies",
    "killbuilds", "killcars",      "playidx"};
constexpr int kSkinPlace = 4;

// Every piece between separators, empty ones included ("|a||" gives "", "a", "", "").
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A decimal integer with an optional sign and white space around it, that fits
// 32 bits; nothing for anything else.
std::optional<int> parseDecimal(std::string_view text) {
    text = trim(text);
    // from_chars takes a leading '-' but not a '+'; one sign at most.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The skin numbers of a non-empty skin field, or nothing when a piece is not a number.
std::optional<std::vector<int>> parseSkins(std::string_view field) {
    std::vector<int> skins;
    for (std::string_view piece : split(field, ',')) {
        const auto skin = parseDecimal(piece);
        if (!skin) return std::nullopt;
        skins.push_back(*skin);
    }
    return skins;
}

}  // namespace

void Playerinfo::loaddata(std::string_view data) {
    // The outcome is in the log; the caller that cares about it uses loadSaveLine.
    (void)loadSaveLine(data);
}

bool Playerinfo::loadSaveLine(std::string_view data) {
    if (data.starts_with(kBom)) data.remove_prefix(kBom.size());

    // A well-formed line splits into 15 parts: an empty one, the thirteen fields and
    // the empty one after the closing "|" (which may be missing). The fields are read
    // in their order in the line and reading stops at the first damaged one: it and
    // every field after it take the new-player values, every field before it keeps
    // what was read.
    const std::vector<std::string_view> parts = split(data, '|');
    static const std::vector<std::string_view> defaults = split(kDefaultSaveLine, '|');
    bool damaged = false;

    const auto fallback = [](int place) { return defaults[static_cast<std::size_t>(place) + 1]; };
    const auto field = [&](int place) -> std::string_view {
        const auto index = static_cast<std::size_t>(place) + 1;
        if (!damaged && index < parts.size()) return parts[index];
        if (!damaged) {
            damaged = true;
            engine::logError(
                kTag,
                "save line is too short: it ends before field {{{}}} ({}); that field and "
                "the ones after it take the new-player values",
                place, kFieldNames[place]);
        }
        return fallback(place);
    };
    const auto reject = [&](int place, std::string_view text, std::string_view why) {
        damaged = true;
        engine::logError(kTag,
                         "save line field {{{}}} ({}) holds {}, {}; that field and the "
                         "ones after it take the new-player values",
                         place, kFieldNames[place], engine::quoteInput(text), why);
    };
    // Gold, upgrade levels, kill counts and the match counter are never negative; the
    // day of the month is 0 (before the first start) to 31.
    const auto number = [&](int place, int& out, int least, int most) {
        const std::string_view text = field(place);
        std::optional<int> value = parseDecimal(text);
        if (!value) {
            reject(place, text, "not a decimal integer");
        } else if (*value < least || *value > most) {
            reject(place, text, fmt::format("outside {} to {}", least, most));
            value.reset();
        }
        out = value.value_or(*parseDecimal(fallback(place)));
    };
    const auto count = [&](int place, int& out) { number(place, out, 0, INT_MAX); };
    const auto flag = [&](int place, bool& out) {
        // Only "0" clears a flag; any other text, an empty one included, sets it.
        out = field(place) != "0";
    };

    count(0, gold);
    count(1, speed);
    count(2, power);
    count(3, earning);

    // The saved skins are added to the list, not put in its place; an empty field is
    // skin 0.
    std::string_view skinField = field(kSkinPlace);
    if (skinField.empty()) skinField = "0";
    std::optional<std::vector<int>> skins = parseSkins(skinField);
    if (!skins) {
        reject(kSkinPlace, skinField, "which has a piece that is not a decimal integer");
        skins = parseSkins(fallback(kSkinPlace));
    }
    skinlist.insert(skinlist.end(), skins->begin(), skins->end());

    number(5, lastday, 0, 31);
    flag(6, canbuyearning);
    flag(7, canbuypower);
    flag(8, canbuyspeed);
    count(9, killzombies);
    count(10, killbuilds);
    count(11, killcars);
    count(12, playidx);

    // Daily rule, on the day of the month alone: the free upgrades come back on the
    // 1st, or on any day later than the last start's day.
    const int today = engine::Clock::today().day;
    if (today == 1) lastday = 0;
    if (today > lastday) {
        canbuyspeed = true;
        canbuypower = true;
        canbuyearning = true;
    }
    lastday = today;

    level = 1;
    return !damaged;
}

std::string Playerinfo::saveLine() const {
    std::string skins;
    for (std::size_t i = 0; i < skinlist.size(); ++i) {
        if (i > 0) skins += ',';
        skins += std::to_string(skinlist[i]);
    }
    const auto bit = [](bool set) { return set ? '1' : '0'; };
    return fmt::format("|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|", gold, speed, power, earning,
                       skins, lastday, bit(canbuyearning), bit(canbuypower), bit(canbuyspeed),
                       killzombies, killbuilds, killcars, playidx);
}

void Playerinfo::savedata() {
    // Storage writes a temporary file and renames it over the old one, so a failed
    // write leaves the last good save in place.
    if (!engine::Storage::writeFile(kSaveFile, saveLine()))
        engine::logError(kTag, "progress not saved; the next save tries again");
}

void Playerinfo::reflect(engine::Fields& f) {
    const auto fixed = [&f](std::string name, const auto& table) {
        using Codec = engine::FieldCodec<std::decay_t<decltype(table)>>;
        f.addReadOnly(std::move(name), Codec::kType, [&table] { return Codec::get(table); });
    };
    const auto broker = [&f](std::string name, const engine::Handle<engine::Component>& ref) {
        using Codec = engine::FieldCodec<engine::Handle<engine::Component>>;
        f.addReadOnly(std::move(name), Codec::kType, [&ref] { return Codec::get(ref); });
    };
    f.add("current", current);
    f.add("speed", speed);
    f.add("power", power);
    f.add("earning", earning);
    f.add("gold", gold);
    f.add("level", level);
    f.add("skinlist", skinlist);
    f.add("nowskin", nowskin);
    f.add("name", name);
    f.add("caselist", caselist);
    f.add("shake", shake);
    f.add("music", music);
    fixed("Rankingexp", Rankingexp);
    f.add("rank", rank);
    fixed("exp", exp);
    f.add("killzombies", killzombies);
    f.add("killbuilds", killbuilds);
    f.add("killcars", killcars);
    f.add("keys", keys);
    f.add("playtime", playtime);
    f.add("EnemyName", EnemyName);
    fixed("killzombiesarr", killzombiesarr);
    fixed("killbuildsarr", killbuildsarr);
    fixed("killcarsarr", killcarsarr);
    fixed("killzombiesgold", killzombiesgold);
    fixed("killcarsgold", killcarsgold);
    fixed("killbuildsgold", killbuildsgold);
    f.add("buildlevel", buildlevel);
    f.add("zombieslevel", zombieslevel);
    f.add("carslevel", carslevel);
    fixed("ailevelarr", ailevelarr);
    f.add("ailevel", ailevel);
    f.add("lastday", lastday);
    f.add("playidx", playidx);
    f.add("canbuyspeed", canbuyspeed);
    f.add("canbuypower", canbuypower);
    f.add("canbuyearning", canbuyearning);
    f.add("isreborn", isreborn);
    broker("RewardedVideoAdScene", RewardedVideoAdScene);
    broker("InterstitialAdScene", InterstitialAdScene);
}

void Playerinfo::resetForTests() {
    // Assigned in place: references to the record taken earlier stay good.
    Instance() = Playerinfo();
}
