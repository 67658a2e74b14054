// UploadFile: uploads a recorded voice clip to the server's "UploadMp3" servlet.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/task.h"

namespace mj {

class HttpRequest;

class UploadFile : public Component {
public:
    std::string fileName = "voice.wav";  // name of the uploaded part (blanks around it are dropped)

    // Starts the upload task.
    void Upload(Bytes bs);
    // Multipart POST of uid, token, room and the "wav" part; the answer is
    // only logged (error text, or "Form upload complete!").
    Task UploadAudio(Bytes bs);

    int uploadsFinished = 0;  // answered or failed uploads (tests and status)
};

}  // namespace mj
