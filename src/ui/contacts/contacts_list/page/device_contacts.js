// Reads the device's address book for the contacts screen's Fetch and sends
// one JSON text: {"status": "ok", "contacts": [{name, tel}]} or
// {"status": <why not>}. A host bridge (window.AppContacts) wins over the
// browser's contact picker.
const pickContacts = (list) =>
  (Array.isArray(list) ? list : [])
    .map((c) => ({ name: String((c && c.name) || ''), tel: String((c && c.tel) || '') }))
    .filter((c) => c.tel.trim() !== '');
try {
  if (window.AppContacts && typeof window.AppContacts.fetch === 'function') {
    const detail = await new Promise((resolve) => {
      let timer = null;
      const onEvent = (event) => {
        clearTimeout(timer);
        window.removeEventListener('app:device-contacts', onEvent);
        resolve((event && event.detail) || { status: 'error' });
      };
      window.addEventListener('app:device-contacts', onEvent);
      timer = setTimeout(() => {
        window.removeEventListener('app:device-contacts', onEvent);
        resolve({ status: 'timeout' });
      }, 120000);
      window.AppContacts.fetch();
    });
    if (detail.status === 'ok' || detail.status === 'empty') {
      veltra.send(JSON.stringify({ status: 'ok', contacts: pickContacts(detail.contacts) }));
    } else {
      veltra.send(JSON.stringify({ status: String(detail.status || 'error') }));
    }
  } else if (!navigator.contacts || typeof ContactsManager === 'undefined') {
    veltra.send(JSON.stringify({ status: 'unsupported' }));
  } else {
    const chosen = await navigator.contacts.select(['name', 'tel'], { multiple: true });
    const contacts = (chosen || []).map((c) => ({
      name: (c.name && c.name[0]) || '',
      tel: (c.tel && c.tel[0]) || '',
    }));
    veltra.send(JSON.stringify({ status: 'ok', contacts: pickContacts(contacts) }));
  }
} catch (e) {
  veltra.send(JSON.stringify({ status: 'error', message: String(e) }));
}
