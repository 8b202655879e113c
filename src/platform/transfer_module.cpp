// The transfer module (libtikupage-transfer.so): Inet's transfers over libcurl.
#include "platform/inet_transfer.h"
#include "platform/modules.h"

#include <mutex>

using tiku::inet_detail::Transfer;
using tiku::inet_detail::TransferJob;
using tiku::inet_detail::TransferRequest;

// Called on the thread that owns the Inet control; the transfer then runs on a worker thread.
TIKU_MODULE_ENTRY TransferJob* tiku_make_transfer(TransferRequest* request,
                                                  TransferJob::StateSink* sink) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return new Transfer(std::move(*request), std::move(*sink));
}
