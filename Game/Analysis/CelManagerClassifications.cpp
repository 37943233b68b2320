// The classification post and the offline buffer. Nothing the player classified may be lost, not
// even when the program is killed while its post is in flight: the entry is in the saved buffer
// before the post goes out, and only the answer that the service has it takes out exactly that
// entry. A kill between the service's answer and the save can at worst send one classification
// twice.
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Analysis/OfflineBuffer.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Web/WWWForm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using System::Collections::IteratorBlock;

// The form's fields in the order the service reads them: the subject, the five answers, the user.
constexpr const char* kAnswerFields[] = {
    "classification[annotations][0][a-1]", "classification[annotations][1][a-2]", "classification[annotations][2][a-3]",
    "classification[annotations][3][a-4]", "classification[annotations][4][a-5]",
};

std::string StoredBuffer(GameManager* state)
{
    return state != nullptr ? GameUtf8(state->GetCelOffLineBuffer()) : std::string();
}

std::vector<std::string> PostsInFlight(CelManager* self)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < self->postsInFlight->get_Count(); ++i)
        keys.push_back(GameUtf8(self->postsInFlight->get_Item(i)));
    return keys;
}

void PostAnswered(CelManager* self, const std::string& key)
{
    const std::vector<std::string> keys = PostsInFlight(self);
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found != keys.end())
        self->postsInFlight->RemoveAt(static_cast<int32_t>(found - keys.begin()));
}

// `resend`: the entry is already in the buffer, where it stays until the service has it.
IteratorBlock PostSteps(CelManager* self, OfflineEntry entry, bool resend)
{
    GameManager* state = GameManager::instance;
    const std::string key = OfflineEntryText(entry);
    bool buffered = resend;
    if (!resend && state != nullptr)
    {
        if (FitsOfflineBuffer(entry))
        {
            state->AddToCelOffLineBuffer(GameText(key));
            state->SavePrefs();
            buffered = true;
        }
        else
            self->LogLine("PostClassification: " + key +
                              " is posted but not kept in the offline buffer: a field holding \"-\" or \",\" would "
                              "not read back.",
                          3);
    }
    if (buffered)
        self->postsInFlight->Add(GameText(key));

    lintra::String* address = GameText(GameUtf8(self->str_domain) + CelManager::kProjectPath + "/workflows/" +
                                       EscapeURLComponent(GameText(entry.workflowId)) + "/classifications");
    self->LogLine("PostClassification, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    KestoEngine::WWWForm* form = NewForm();
    form->AddField(GameText("classification[subject_ids][]"), GameText(entry.subjectId));
    for (size_t i = 0; i < entry.answers.size(); ++i)
        form->AddField(GameText(kAnswerFields[i]), GameText(entry.answers[i]));
    lintra::String* user = state != nullptr ? state->GetCellaraUserID() : nullptr;
    form->AddField(GameText("classification[annotations][5][user_id]"),
                   user != nullptr ? user : System::StringMembers::Empty());
    CelRequest* request = self->StartRequest(address, form, CelAddressRule::Service, "PostClassification");
    while (!request->IsDone())
        co_yield nullptr;
    self->RequestFinished("PostClassification beginning");
    if (buffered)
        PostAnswered(self, key);
    const bool failed = request->Failed();
    const std::string error = failed ? GameUtf8(request->get_error()) : std::string();
    request->Dispose();
    if (failed)
    {
        // A buffered entry stays where it is for a later resend.
        self->LogLine("PostClassification error: " + error, 2);
        if (!buffered)
            self->LogLine("PostClassification: " + key + " could not be kept for a resend.", 2);
        co_return;
    }
    self->LogLine("PostClassification successful.", 0);
    if (!buffered)
        co_return;
    self->LogLine("PostClassification successful, so item is being removed from buffer.", 4);
    if (GameManager* now = GameManager::instance)
    {
        now->SetCelOffLineBuffer(GameText(WithoutOfflineElement(StoredBuffer(now), key)));
        now->SavePrefs();
    }
}
} // namespace

// `offline` (no connection when the scene posted) decides nothing any more: every post keeps its
// entry in the buffer until the service has it.
System::Collections::IEnumerator* CelManager::PostClassification(lintra::String* image_id, lintra::String* workflow_id,
                                                                 lintra::String* a1, lintra::String* a2,
                                                                 lintra::String* a3, lintra::String* a4,
                                                                 lintra::String* a5, bool)
{
    OfflineEntry entry{GameUtf8(image_id), GameUtf8(workflow_id), {GameUtf8(a1), GameUtf8(a2), GameUtf8(a3), GameUtf8(a4), GameUtf8(a5)}};
    return PostSteps(this, std::move(entry), false);
}

void CelManager::RunOfflineSubmissionChecks()
{
    GameManager* state = GameManager::instance;
    const std::string stored = StoredBuffer(state);
    if (state == nullptr || !HoldsOfflineEntry(stored))
    {
        for (const std::string& element : OfflineElements(stored))
            LogLine("RunOfflineSubmissionChecks: dropping \"" + element + "\", which does not split into seven fields.", 2);
        if (state != nullptr)
            state->SetCelOffLineBuffer(GameText(" "));
        RequestFinished("RunOfflineSubmissionChecks");
        return;
    }
    // Entries whose posts are in flight are passed over, one element for each such post.
    std::vector<std::string> inFlight = PostsInFlight(this);
    for (const std::string& element : OfflineElements(stored))
    {
        const std::string key = OfflineElementKey(element);
        const auto sending = std::find(inFlight.begin(), inFlight.end(), key);
        if (sending != inFlight.end())
        {
            inFlight.erase(sending);
            continue;
        }
        OfflineEntry entry;
        if (!ReadOfflineEntry(element, entry))
        {
            LogLine("RunOfflineSubmissionChecks: dropping \"" + element + "\", which does not split into seven fields.", 2);
            state->SetCelOffLineBuffer(GameText(WithoutOfflineElement(stored, key)));
            state->SavePrefs();
            RequestFinished("RunOfflineSubmissionChecks");
            return;
        }
        LogLine("RunOfflineSubmissionChecks - Submissions required...", 4);
        // The request in progress stays set until the post ends it.
        StartCoroutine(PostSteps(this, std::move(entry), true));
        return;
    }
    RequestFinished("RunOfflineSubmissionChecks");
}
} // namespace Game
