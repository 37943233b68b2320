#include "Game/Reversi/ReversiShownNumber.h"

#include "Game/Shell/GameLog.h"

#include <charconv>
#include <cstdlib>
#include <string>

int32_t ShownNumber(dfLabel* label)
{
    if (label == nullptr || label->get_Text() == nullptr)
        return 0;
    const std::string text = Game::GameUtf8(label->get_Text());
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last ? value : 0;
}

void ShowNumber(dfLabel* label, int32_t value, int32_t digits)
{
    if (label == nullptr)
        return;
    std::string text = std::to_string(std::llabs(static_cast<long long>(value)));
    if (static_cast<int32_t>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    label->set_Text(Game::GameText(value < 0 ? "-" + text : text));
}
