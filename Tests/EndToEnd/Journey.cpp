#include "Tests/EndToEnd/Journey.h"

#include "Game/Reversi/ReversiAI.h"
#include "Game/Reversi/ReversiBits.h"
#include "Game/Shell/StoryManager.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Window/ChildProcess.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace EndToEnd
{
namespace
{
// Waits on the network are real while frames of the pinned clock run as fast as the machine
// allows: these only bound a run that would not go on.
const char* const kNetworkWithin = " within 200000\n";

// Frames of the pinned clock in `seconds` of game time, rounded up.
int Frames(double seconds)
{
    return static_cast<int>(std::ceil(seconds / kFrameSeconds));
}

std::string Line(int frame, const std::string& what)
{
    return std::to_string(frame) + " " + what + "\n";
}

const char kStartPanel[] = "UI Root/StartPanel(Clone)";
const char kQuestionPanel[] = "UI Root/panelMain/panelMainQuestion/";
const char kHelpOkay[] = "UI Root/panelHelp/helpInfoOkayButton";
const char kIntroTap[] = "UI Root/dfp_introPanelParent/btnIntroTap";
const char kThanks[] = "UI Root/panelThanks/";

// The analysis scene shows the project's count behind its door for 3 s, then the intro's two
// messages, each tapped away.
constexpr double kDoorSeconds = 3.0;
// A panel's slide-in, after which its buttons take taps.
constexpr double kPanelSeconds = 0.75;
} // namespace

bool ReadServedDataset(const std::string& baseUrl, JourneyDataset& dataset, std::string& error)
{
    using namespace StandInTests;
    const HttpResult manifestAnswer = Get(baseUrl + "/_standin/manifest");
    if (manifestAnswer.status != 200)
    {
        error = "the stand-in's manifest did not come (" + std::to_string(manifestAnswer.status) + ")";
        return false;
    }
    const HostPropertyListValue manifest = ParseJson(manifestAnswer.body);
    const HostPropertyListValue* chosen = manifest.Find("chosen");
    const std::string name = chosen != nullptr ? TextOf(*chosen, "datasets.json") : std::string();
    const HostPropertyListValue* datasets = manifest.Find("datasets");
    const HostPropertyListValue* served = nullptr;
    for (size_t i = 0; datasets != nullptr && i < datasets->elements.size(); ++i)
        if (TextOf(datasets->elements[i], "name") == name)
            served = &datasets->elements[i];
    if (served == nullptr || served->Find("controls") == nullptr || served->Find("subjects") == nullptr)
    {
        error = "the manifest names no dataset of the production list";
        return false;
    }
    dataset = JourneyDataset{};
    dataset.name = name;
    for (const HostPropertyListValue& control : served->Find("controls")->elements)
        dataset.controlAnswers.push_back(TextOf(control, "answers"));
    for (const HostPropertyListValue& subject : served->Find("subjects")->elements)
    {
        dataset.subjectIds.push_back(TextOf(subject, "id"));
        dataset.cellaraIds.push_back(TextOf(subject, "cellara_id"));
        dataset.majorities.push_back(TextOf(subject, "majority"));
    }
    const HttpResult configuration = Get(baseUrl + "/host/" + name + "/" + name + ".json");
    if (configuration.status != 200)
    {
        error = "the configuration of " + name + " did not come";
        return false;
    }
    for (const HostPropertyListValue& question : ParseJson(configuration.body).elements)
    {
        JourneyQuestion read;
        const HostPropertyListValue* answers = question.Find("answers");
        for (size_t i = 0; answers != nullptr && i < answers->elements.size(); ++i)
        {
            ++read.answers;
            read.pictures += TextOf(answers->elements[i], "ans_image_url").empty() ? 0 : 1;
            if (TextOf(answers->elements[i], "skip") == "true")
                read.skip = static_cast<int>(i) + 1;
        }
        dataset.questions.push_back(read);
    }
    if (dataset.questions.empty() || dataset.controlAnswers.size() != 3 || dataset.subjectIds.empty())
    {
        error = "the dataset " + name + " has no questions, three controls or subjects";
        return false;
    }
    return true;
}

std::string AnswerButtonPath(const JourneyQuestion& question, int answer)
{
    // The scene's layouts, as the analysis chooses them by the answers' count and pictures.
    std::string layout = "panel" + std::to_string(question.answers) + "Buckets";
    if (question.answers == 5 && question.pictures == 3)
        layout = "panelAnswersStaining";
    else if (question.answers == 3 && question.pictures == 3)
        layout = "panelAnswersWeakModStrong";
    return kQuestionPanel + layout + "/btnAnswer_" + std::to_string(answer);
}

std::vector<int> AnswersTapped(const JourneyDataset& dataset, const std::string& answers)
{
    std::vector<int> tapped;
    for (size_t question = 0; question < dataset.questions.size() && question < answers.size(); ++question)
    {
        const int answer = answers[question] - '0';
        tapped.push_back(answer);
        const bool last = question + 1 == dataset.questions.size();
        if (last || (question == 0 && answer == 2) || answer == dataset.questions[question].skip)
            break;
    }
    return tapped;
}

Journey::Journey(JourneyDataset dataset, std::vector<JourneyLevel> levels)
    : m_Dataset(std::move(dataset)), m_Levels(std::move(levels))
{
}

std::string Journey::ToTheWorld() const
{
    std::string script = "wait scene Start within 1000\n";
    script += std::string("wait object ") + kStartPanel + "/Card/Play Game Button within 2000\n";
    script += Line(1, std::string("tap ") + kStartPanel + "/Card/Play Game Button");
    return script + StoryChapter(1);
}

std::string StoryChapter(int chapter)
{
    std::string script = "wait scene Intro within 1000\n";
    for (int page = 1; page <= Game::StoryManager::kChapterLengths[static_cast<size_t>(chapter - 1)]; ++page)
        script += Line(page * Frames(0.4), "tap UI Root/StoryPanel/Continue");
    return script + "wait scene World within 1000\n";
}

std::string Journey::TileTwelve() const
{
    return "wait object UI Root/TutorialA/Close within 200\n" + Line(Frames(0.6), "tap UI Root/TutorialA/Close") +
           "wait log requestTileUpgradeOrPlayReversi, within 100\n" + "wait scene LoadScene within 200\n" +
           "wait scene Analysis within 1000\n";
}

std::string Journey::AnswerSlide(const std::string& answers, int firstFrame, bool& helpShown) const
{
    const std::vector<int> tapped = AnswersTapped(m_Dataset, answers);
    std::string script;
    for (size_t question = 0; question < tapped.size(); ++question)
    {
        int frame = question == 0 ? firstFrame : 1;
        if (question > 0)
            script += "wait log [Control] ShowQuestion(" + std::to_string(question) + ") within 100\n";
        if (helpShown)
        {
            frame += Frames(kPanelSeconds);
            script += Line(frame, std::string("tap ") + kHelpOkay);
        }
        frame += Frames(kPanelSeconds);
        script += Line(frame, "tap " + AnswerButtonPath(m_Dataset.questions[question], tapped[question]));
    }
    if (tapped.size() == m_Dataset.questions.size())
        helpShown = false;
    return script;
}

std::string Journey::Analysis() const
{
    // The first slide is on screen behind the door once the scene has loaded: the intro's two
    // messages go first.
    std::string script = Line(Frames(kDoorSeconds + kPanelSeconds), std::string("tap ") + kIntroTap);
    const int afterIntro = Frames(kDoorSeconds + 2 * kPanelSeconds) + 2;
    script += Line(afterIntro, std::string("tap ") + kIntroTap);
    bool helpShown = true;
    script += AnswerSlide(m_Dataset.controlAnswers[0], afterIntro, helpShown);
    // Each further slide is prepared behind the thanks panel; "analyse another" shows it.
    for (size_t control = 1; control <= m_Dataset.controlAnswers.size(); ++control)
    {
        script += std::string("wait log it's a control slide.") + kNetworkWithin;
        script += Line(Frames(kPanelSeconds), std::string("tap ") + kThanks + "btnAnalyseAgain");
        const std::string& answers =
            control < m_Dataset.controlAnswers.size() ? m_Dataset.controlAnswers[control] : GroupAnswers();
        script += AnswerSlide(answers, Frames(3 * kPanelSeconds), helpShown);
    }
    script += std::string("wait log [Analysis:g] PostClassification successful.") + kNetworkWithin;
    script += Line(Frames(kPanelSeconds), std::string("tap ") + kThanks + "btnPlayReversi");
    return script + "wait scene Reversi-NewUI within 1000\n";
}

std::string BoardSquareAt(int row, int column)
{
    // The camera shows 7.4 units above and below the board's middle (row 3.9, column 3.5), and a
    // square is a unit.
    const double unit = 1334.0 / (2 * 7.4);
    const int x = static_cast<int>(375 + (column - 3.5) * unit);
    const int y = static_cast<int>(1334 - (667 + (row - 3.9) * unit));
    return std::to_string(x) + " " + std::to_string(y);
}

bool PlanJourneyLevel(const std::string& sourceDir, int progress, JourneyLevel& level, std::string& error)
{
    const std::string path = sourceDir + "/Data/Levels/Levels Linear 1/reversilevel" + std::to_string(progress) + ".txt";
    const std::string text = ReadTextFile(path);
    ReversiLevelData data;
    std::vector<ReversiLevelProblem> problems;
    if (text.empty() || !ParseReversiLevel(std::u16string(text.begin(), text.end()), data, problems))
    {
        error = "the level file " + path + " does not read";
        return false;
    }
    // The guided squares stand in the scene's text as "x y" pairs: x the column, y the row.
    std::vector<std::pair<int, int>> guided;
    if (progress <= 0)
    {
        const std::string field = progress == -1 ? "set Tutorial1Moves " : "set Tutorial2Moves ";
        std::istringstream scene(ReadTextFile(sourceDir + "/Data/Scenes/Reversi-NewUI.scene"));
        for (std::string line; std::getline(scene, line);)
            if (line.rfind(field, 0) == 0)
            {
                std::istringstream pairs(line.substr(field.size()));
                for (std::string x, y; pairs >> x >> y;)
                {
                    std::erase(x, '"');
                    std::erase(y, '"');
                    guided.emplace_back(std::atoi(y.c_str()), std::atoi(x.c_str()));
                }
            }
    }
    System::SetRandomSeedSource([]() -> int32_t { return static_cast<int32_t>(kJourneySeed); });
    const ReversiPlayout playout = PlayReversiLevel(data, ReversiAI::New(), kReversiSquares, guided);
    System::SetRandomSeedSource(nullptr);
    level.progress = progress;
    level.greenMoves = playout.greenMoves;
    level.won = playout.outcome == ReversiLevelOutcome::Won;
    return true;
}

std::string Journey::ReversiLevelLines(const JourneyLevel& level) const
{
    // A touch on the land below the board presses the objective window's play button and closes
    // each of the tutorial's messages; a square's touch in the player's turn plays it.
    const std::string land = "375 80";
    const auto touch = [](int frame, const std::string& point) {
        return Line(frame, "touch 0 down " + point) + Line(frame + 1, "touch 0 up " + point);
    };
    const char* const message = "wait log [ReversiDFGUI] Tutorial message shown within 400\n";
    // The objective window's play button takes touches once the window has slid in.
    std::string script = touch(Frames(2.6), land);
    for (size_t move = 0; move < level.greenMoves.size(); ++move)
    {
        script += "wait log [ReversiGameplay] Green to move within 800\n";
        script += touch(2, BoardSquareAt(level.greenMoves[move].first, level.greenMoves[move].second));
        // The first tutorial's guide speaks after the player's first two moves; the first level's
        // rock Quib before the computer's first turn and again before the player's second.
        const int messages = level.progress == -1 && move < 2 ? 1 : level.progress == 1 && move == 0 ? 2 : 0;
        const bool last = move + 1 == level.greenMoves.size();
        for (int i = 0; i < messages && !last; ++i)
            script += message + touch(Frames(2 * kPanelSeconds), land);
    }
    const std::string buttons = level.progress <= 0 ? "One" : "Both";
    // The won sweep turns the other squares and glows the tiles before the continue button shows.
    return script + "wait log [ReversiGameplay] Level " + std::to_string(level.progress) + " won within 800\n" +
           Line(Frames(14.0), "tap UI Root/Intro Window/Win Panel/Buttons/" + buttons + "/Continue");
}

std::string Journey::ReversiLevels() const
{
    std::string script;
    for (size_t i = 0; i < m_Levels.size(); ++i)
    {
        // The thanks panel's button loads the scene; a tutorial's continue button loads it again.
        if (i > 0)
            script += "wait log [ReversiGameplay] Level " + std::to_string(m_Levels[i].progress) + " ready within 400\n";
        script += ReversiLevelLines(m_Levels[i]);
    }
    // The first level won past the tutorials tells the story's second chapter on the way.
    return script + StoryChapter(2);
}

std::string Journey::Droplet() const
{
    // The world hands the matched slide's reward over as a droplet waiting on its button; the tap
    // flies it into its bottle.
    // The hand-over comes with the world's start, as the upgrade of the won level's tile does, and
    // the well-analysed popup says so first; the droplet's tap comes once it is closed.
    return "wait object UI Root/AlertPopUp_WellAnalysed/OK within 400\n" +
           Line(Frames(2.0), "tap UI Root/AlertPopUp_WellAnalysed/OK") +
           Line(Frames(5.0), "tap UI Root/HUD/DropletButton") + "wait log [World] word POTION EARNED within 400\n";
}

std::string Journey::Script() const
{
    // The run ends as the droplet lands: the tap on its button also reaches the tile beneath it,
    // whose countdown would leave for another analysis.
    return ToTheWorld() + TileTwelve() + Analysis() + ReversiLevels() + Droplet() + Line(1, "quit");
}
} // namespace EndToEnd
