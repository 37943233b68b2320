// The analysis screens' fitting to the screen: the panels' 2:3 fit, the tutorial's 9:16 panel, the
// intro picture and both ways an answer layout is placed under its question; the loading-dataset
// panel's and the door's words.
#include "Game/Analysis/AnalysisLayout.h"
#include "Game/Analysis/AnalysisUI.h"
#include "Game/Shell/GameLog.h"

#include <gtest/gtest.h>

namespace AnalysisLayoutTests
{
TEST(AnalysisLayout, PanelsFitTwoByThreeCentredAtMost1080Wide)
{
    struct Case
    {
        int width, height;
        float panelWidth, panelHeight;
        float fitWidth, fitHeight, shift;
    };
    const Case cases[] = {
        // Narrower than the screen's aspect: as wide as the height allows, in whole pixels.
        {600, 800, 1080, 1620, 533, 799.5f, 33.5f},
        {768, 1024, 1080, 1620, 682, 1023, 43},
        // Capped at 1080 x 1620.
        {1536, 2048, 1080, 1620, 1080, 1620, 228},
        // Wider than the screen's aspect: the whole width.
        {750, 1334, 750, 1334, 750, 1125, 0},
        {640, 1136, 900, 900, 640, 960, 0},
    };
    for (const Case& c : cases)
    {
        const Game::PanelFit fit = Game::FitAnalysisPanel(c.width, c.height, c.panelWidth, c.panelHeight);
        EXPECT_FLOAT_EQ(fit.width, c.fitWidth) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(fit.height, c.fitHeight) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(fit.shift, c.shift) << c.width << " x " << c.height;
    }
}

TEST(AnalysisLayout, TheTutorialPanelIsNineBySixteenOfTheWholeOrMostOfTheWidth)
{
    struct Case
    {
        int width, height;
        float fitWidth, fitHeight, shift;
    };
    const Case cases[] = {{720, 1280, 612, 1088, 54}, {768, 1024, 652.8f, 1160.533f, 57.6f},
                          {640, 1136, 640, 1137.778f, 0}, {320, 568, 320, 568.889f, 0}};
    for (const Case& c : cases)
    {
        const Game::PanelFit fit = Game::FitTutorialPanel(c.width, c.height);
        EXPECT_NEAR(fit.width, c.fitWidth, 0.01f) << c.width;
        EXPECT_NEAR(fit.height, c.fitHeight, 0.01f) << c.width;
        EXPECT_NEAR(fit.shift, c.shift, 0.01f) << c.width;
    }
}

TEST(AnalysisLayout, TheIntroPictureIsFourByFiveAndCentred)
{
    const Game::IntroFit small = Game::FitIntroPanel(600, 800, 1024, 0.75f);
    EXPECT_FLOAT_EQ(small.width, 600);
    EXPECT_FLOAT_EQ(small.height, 750);
    EXPECT_FLOAT_EQ(small.right, 0);
    EXPECT_FLOAT_EQ(small.down, 25);
    // The height counts up to 1024; the width then bounds it.
    const Game::IntroFit tall = Game::FitIntroPanel(1536, 2048, 1024, 0.75f);
    EXPECT_FLOAT_EQ(tall.width, 768);
    EXPECT_FLOAT_EQ(tall.right, 384);
    EXPECT_FLOAT_EQ(tall.down, 544);
    EXPECT_FLOAT_EQ(Game::FitIntroPanel(500, 1334, 1024, 0.75f).width, 500);
}

TEST(AnalysisLayout, AnAnswerLayoutIsCentredUnderTheQuestionOrPushesTheQuestionUp)
{
    // The question's top 790 below the screen's top, 150 high; no footer; a 150 high layout leaves
    // 244 free, so it starts 122 under the question.
    const Game::AnswerPlacement fits = Game::PlaceAnswerPanel(1334, -790, 150, 0, 150);
    EXPECT_TRUE(fits.fits);
    EXPECT_FLOAT_EQ(fits.panelTop, -1062);
    EXPECT_FLOAT_EQ(fits.questionTop, -790);
    // A 500 high layout over a 100 footer does not fit: it sits on the footer, the question on it,
    // and the slide keeps the square above.
    const Game::AnswerPlacement pushed = Game::PlaceAnswerPanel(1334, -790, 150, 100, 500);
    EXPECT_FALSE(pushed.fits);
    EXPECT_FLOAT_EQ(pushed.panelTop, -734);
    EXPECT_FLOAT_EQ(pushed.panelTop - 500, -1334 + 100);
    EXPECT_FLOAT_EQ(pushed.questionTop - 150, pushed.panelTop);
    EXPECT_FLOAT_EQ(pushed.slideSide, 584);
}
TEST(AnalysisPanelTexts, TheLoadingPanelCountsTheImageBeingLoadedAndAWholePercentage)
{
    EXPECT_EQ(Game::LoadingDatasetText("Downloading image", 4, 9, 0.625f), "Downloading image 5/9\n\n63%");
    EXPECT_EQ(Game::LoadingDatasetText("Downloading image", 2, 12, 0.4f), "Downloading image 3/12\n\n40%");
    // Halves away from zero.
    EXPECT_EQ(Game::LoadingDatasetText("Bild wird geladen", 0, 3, 0.125f), "Bild wird geladen 1/3\n\n13%");
}

TEST(AnalysisPanelTexts, TheDoorGroupsThousandsAndShowsAnEllipsisBeforeTheCountIsKnown)
{
    EXPECT_EQ(Game::GameUtf8(Game::ProjectCountText(1234567)), "1,234,567");
    EXPECT_EQ(Game::GameUtf8(Game::ProjectCountText(7)), "7");
    EXPECT_EQ(Game::GameUtf8(Game::ProjectCountText(0)), "\xE2\x80\xA6");
}
} // namespace AnalysisLayoutTests
