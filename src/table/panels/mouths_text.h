// MouthsText: the scoring items of one score entry ("mouths"): 16 entries joined by ";", each item "=" middle "=" value.
//
// Entries and their parts keep empty pieces, so a missing middle part does not
// shift the value: "12==3" is item 12 valued 3. The older result panels read
// entries by position; an entry that is missing or has fewer than three
// parts reads as the value "0".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mj {

class MouthsText {
public:
    static constexpr int kEntries = 16;

    explicit MouthsText(const std::string& text);

    int count() const { return static_cast<int>(entries_.size()); }
    // The value text of entry `position`, "0" when it is missing.
    std::string ValueAt(int position) const;
    // The value of entry `position` as a number, 0 when missing or not a number.
    int IntAt(int position) const;
    // Item number and value of entry `position` when both are numbers.
    std::optional<std::pair<int, int>> ItemAt(int position) const;
    // The values of every entry present, joined by blanks.
    std::string JoinedValues() const;

private:
    std::vector<std::vector<std::string>> entries_;
};

}  // namespace mj
