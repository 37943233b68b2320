// The account and project exchanges of the classification client: sign-up (answered with an
// empty key when the user exists, which leads to the login), login, logout and the project's
// classification count.
#include "Game/Analysis/CelExchange.h"
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Web/WWWForm.h"

namespace Game
{
namespace
{
using System::Collections::IteratorBlock;

lintra::String* ServiceAddress(CelManager* self, const std::string& path)
{
    return GameText(GameUtf8(self->str_domain) + CelManager::kProjectPath + path);
}

IteratorBlock SignUpSteps(CelManager* self, lintra::String* username, lintra::String* email, lintra::String* password)
{
    lintra::String* address = ServiceAddress(self, "/signup");
    self->LogLine("PostSignUp, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    KestoEngine::WWWForm* form = NewForm();
    form->AddField(GameText("username"), username);
    form->AddField(GameText("password"), password);
    form->AddField(GameText("email"), email);
    form->AddField(GameText("real_name"), GameText("Kelmo App User"));
    CelRequest* request = self->StartRequest(address, form, CelAddressRule::Service, "PostSignUp");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    if (answer == nullptr)
    {
        self->LogLine("PostSignUp error: " + failure, 2);
        request->Dispose();
        self->RequestFinished("PostSignUp");
        co_return;
    }
    request->Dispose();
    self->LogLine("PostSignUp response received.", 0);
    self->api_key = GameText(TextOf(answer, "api_key"));
    self->user_id = GameText(TextOf(answer, "id"));
    if (System::StringMembers::IsNullOrEmpty(self->api_key))
    {
        self->LogLine("User already exists.", 4);
        self->StartCoroutine(self->PostLogin(username, email, password));
        co_return;
    }
    self->LogLine("PostSignUp completed for user: " + GameUtf8(self->user_id), 0);
    if (GameManager* state = GameManager::instance)
    {
        state->SetCellaraAPIKey(self->api_key);
        state->SetCellaraUserID(self->user_id);
        state->SavePrefs();
    }
    self->RequestFinished("PostSignUp completed");
}

IteratorBlock LoginSteps(CelManager* self, lintra::String* username, lintra::String* password)
{
    const std::string path = "/login";
    lintra::String* address = GameText(GameUtf8(ServiceAddress(self, path)) + "?username=" + EscapeURLComponent(username) +
                                       "&password=" + EscapeURLComponent(password));
    self->LogLine("PostLogin, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    CelRequest* request = self->StartRequest(address, nullptr, CelAddressRule::Service, "PostLogin");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    if (answer == nullptr)
    {
        self->RequestFinished("PostLogin error");
        self->LogLine("PostLogin error: " + failure, 2);
        request->Dispose();
        co_return;
    }
    lintra::String* text = request->get_text();
    request->Dispose();
    self->api_key = GameText(TextOf(answer, "api_key"));
    self->user_id = GameText(TextOf(answer, "id"));
    if (System::StringMembers::IsNullOrEmpty(self->api_key))
    {
        self->LogLine("PostLogin error: the answer holds a blank API key: " + GameUtf8(text), 2);
        self->RequestFinished("PostLogin error");
        co_return;
    }
    if (GameManager* state = GameManager::instance)
    {
        state->SetCellaraAPIKey(self->api_key);
        state->SetCellaraUserID(self->user_id);
    }
    self->LogLine("PostLogin successful. User ID: " + GameUtf8(self->user_id), 0);
    self->logged_in = true;
    self->RequestFinished("PostLogin successful");
}

IteratorBlock LogOutSteps(CelManager* self, lintra::String* username, lintra::String* email, lintra::String* password)
{
    lintra::String* address = ServiceAddress(self, "/logout");
    self->LogLine("PostLogOut, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    KestoEngine::WWWForm* form = NewForm();
    form->AddField(GameText("username"), username);
    form->AddField(GameText("email"), email);
    form->AddField(GameText("password"), password);
    CelRequest* request = self->StartRequest(address, form, CelAddressRule::Service, "PostLogOut");
    while (!request->IsDone())
        co_yield nullptr;
    if (request->Failed())
        self->LogLine("PostLogOut error: " + GameUtf8(request->get_error()), 2);
    else
        self->LogLine("Log Out OK", 0);
    request->Dispose();
}

IteratorBlock ProjectSteps(CelManager* self)
{
    lintra::String* address = ServiceAddress(self, "");
    self->LogLine("GetProject, URL: " + GameUtf8(CelRequest::AddressForLog(address)), 5);
    CelRequest* request = self->StartRequest(address, nullptr, CelAddressRule::Service, "GetProject");
    while (!request->IsDone())
        co_yield nullptr;
    std::string failure;
    Json::JsonNode* answer = JsonAnswer(request, failure);
    if (answer == nullptr)
    {
        // The count keeps its last value.
        self->LogLine("GetProject error: " + failure, 2);
        request->Dispose();
        co_return;
    }
    request->Dispose();
    self->LogLine("GetProject successful.", 0);
    const std::string count = TextOf(answer, "classification_count");
    int32_t value = 0;
    if (!count.empty() && WholeNumber(answer, "classification_count", value))
    {
        self->classificationCount = value;
        if (GameManager* state = GameManager::instance)
            state->SetSlideCount(value);
    }
    else if (!count.empty())
        self->LogLine("GetProject error: \"classification_count\" is not a whole number (" + count + ").", 2);
    self->RequestFinished("GetProject successful");
}
} // namespace

System::Collections::IEnumerator* CelManager::PostSignUp(lintra::String* username, lintra::String* email,
                                                         lintra::String* password)
{
    return SignUpSteps(this, username, email, password);
}

System::Collections::IEnumerator* CelManager::PostLogin(lintra::String* username, lintra::String*, lintra::String* password)
{
    return LoginSteps(this, username, password);
}

System::Collections::IEnumerator* CelManager::PostLogOut(lintra::String* username, lintra::String* email,
                                                         lintra::String* password)
{
    return LogOutSteps(this, username, email, password);
}

System::Collections::IEnumerator* CelManager::GetProject()
{
    return ProjectSteps(this);
}

void CelManager::DoGetProjectAfterDelay()
{
    LogLine("DoGetProjectAfterDelay", 6);
    StartCoroutine(GetProject());
}
} // namespace Game
