/*
 * Builds the security attributes that limit a new file to the account the process runs as. Prepara
 * reads the user record from the process token, makes an access list with a single entry for that
 * SID, and hangs both on the descriptor that 'atributos' points to. Usuario and 'atributos' hold
 * something usable only after Prepara has returned true, and the object has to outlive the calls
 * that receive 'atributos'.
 */
#include "platform/windows/Seguridad.h"

namespace plataforma::windows {

namespace {
std::vector<unsigned char> usuarioActual() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD largo = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &largo);
    std::vector<unsigned char> datos(largo);
    const bool bien =
        largo != 0 && ::GetTokenInformation(token, TokenUser, datos.data(), largo, &largo);
    ::CloseHandle(token);
    // Returned as it is, not copied: the SID inside points into the buffer.
    if (!bien) datos.clear();
    return datos;
}
} // namespace

PSID SoloUsuario::Usuario() const {
    return reinterpret_cast<const TOKEN_USER*>(usuario.data())->User.Sid;
}

bool SoloUsuario::Prepara() {
    usuario = usuarioActual();
    if (usuario.empty()) return false;
    PSID sid = Usuario();
    // ACCESS_ALLOWED_ACE already counts the first four bytes of the SID, so the sum is a little
    // generous: a 28-byte SID gives 8 + 12 + 28 = 48, of which 44 are used.
    const DWORD largo = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid);
    lista.assign(largo, 0);
    auto* acl = reinterpret_cast<ACL*>(lista.data());
    if (!::InitializeAcl(acl, largo, ACL_REVISION) ||
        !::AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE | DELETE,
                               sid) ||
        !::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorOwner(&descriptor, sid, FALSE) ||
        !::SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    atributos = {sizeof atributos, &descriptor, FALSE};
    return true;
}

} // namespace plataforma::windows
