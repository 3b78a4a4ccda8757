// Event payloads: turns a DOM event into the `data` of its DomEventRecord.
// Field groups are merged in a fixed order, a later group overwriting keys of
// an earlier one. The host requires every field of a payload kind with its
// JSON type, so missing or non-finite readings are written as 0, false or "".
// Part of the page's module script (see interpreter_core.js).

const veltraFormEventTypes = new Set(["submit", "reset", "click", "change", "input"]);

function veltraIs(value, className) {
  const cls = globalThis[className];
  return typeof cls === "function" && value instanceof cls;
}

function veltraNum(v) {
  return typeof v === "number" && Number.isFinite(v) ? v : 0;
}

function veltraInt(v) {
  return typeof v === "number" && Number.isFinite(v) ? Math.trunc(v) : 0;
}

function veltraBool(v) {
  return v === true;
}

function veltraStr(v) {
  return typeof v === "string" ? v : "";
}

function veltraModifiers(e) {
  return {
    alt_key: veltraBool(e.altKey),
    ctrl_key: veltraBool(e.ctrlKey),
    meta_key: veltraBool(e.metaKey),
    shift_key: veltraBool(e.shiftKey),
  };
}

function veltraMouseFields(e) {
  return {
    ...veltraModifiers(e),
    button: veltraInt(e.button),
    buttons: veltraInt(e.buttons),
    client_x: veltraNum(e.clientX),
    client_y: veltraNum(e.clientY),
    offset_x: veltraNum(e.offsetX),
    offset_y: veltraNum(e.offsetY),
    page_x: veltraNum(e.pageX),
    page_y: veltraNum(e.pageY),
    screen_x: veltraNum(e.screenX),
    screen_y: veltraNum(e.screenY),
  };
}

function veltraKeyboardFields(e) {
  return {
    char_code: veltraInt(e.charCode),
    is_composing: veltraBool(e.isComposing),
    key: veltraStr(e.key),
    ...veltraModifiers(e),
    key_code: veltraInt(e.keyCode),
    location: veltraInt(e.location),
    repeat: veltraBool(e.repeat),
    which: veltraInt(e.which),
    code: veltraStr(e.code),
  };
}

function veltraPointerFields(e) {
  return {
    ...veltraModifiers(e),
    button: veltraInt(e.button),
    buttons: veltraInt(e.buttons),
    client_x: veltraNum(e.clientX),
    client_y: veltraNum(e.clientY),
    page_x: veltraNum(e.pageX),
    page_y: veltraNum(e.pageY),
    screen_x: veltraNum(e.screenX),
    screen_y: veltraNum(e.screenY),
    pointer_id: veltraInt(e.pointerId),
    width: veltraNum(e.width),
    height: veltraNum(e.height),
    pressure: veltraNum(e.pressure),
    tangential_pressure: veltraNum(e.tangentialPressure),
    tilt_x: veltraInt(e.tiltX),
    tilt_y: veltraInt(e.tiltY),
    twist: veltraInt(e.twist),
    pointer_type: veltraStr(e.pointerType),
    is_primary: veltraBool(e.isPrimary),
  };
}

function veltraFileRecord(file) {
  return {
    path: veltraStr(file.name),
    size: veltraInt(file.size),
    last_modified: veltraInt(file.lastModified),
    content_type: veltraStr(file.type),
  };
}

function veltraClosest(target, selector) {
  const el = target?.nodeType === 1 ? target : target?.parentElement;
  return el ? el.closest(selector) : null;
}

function veltraFormValue(target) {
  if (veltraIs(target, "HTMLInputElement")) {
    if (target.type === "checkbox") return target.checked ? "true" : "false";
    return veltraStr(target.value ?? target.textContent);
  }
  if (veltraIs(target, "HTMLTextAreaElement")) return veltraStr(target.value);
  if (veltraIs(target, "HTMLSelectElement")) {
    return Array.from(target.selectedOptions, (option) => option.value).join(",");
  }
  return "";
}

// The form's validity without checkValidity(), which would fire "invalid"
// events at the form's controls each time an event is serialised.
function veltraFormValid(form) {
  return Array.prototype.every.call(form.elements, (el) => !el.willValidate || el.validity.valid);
}

function veltraFormFields(event) {
  const out = { value: veltraFormValue(event.target), values: [] };
  const form = veltraClosest(event.target, "form");
  if (form && veltraFormEventTypes.has(event.type)) {
    for (const [key, value] of new FormData(form)) {
      out.values.push(typeof value === "string" ? { key, text: value } : { key, file: veltraFileRecord(value) });
    }
    out.valid = veltraFormValid(form);
  }
  return out;
}

function veltraDataTransfer(dt) {
  const items = [];
  const list = dt?.items;
  for (let i = 0; list && i < list.length; i++) {
    const item = list[i];
    let data = "";
    if (item.kind === "string") data = veltraStr(dt.getData(item.type));
    else if (item.kind === "file") data = veltraStr(item.getAsFile()?.name);
    items.push({ kind: veltraStr(item.kind), type_: veltraStr(item.type), data });
  }
  const files = Array.from(dt?.files ?? [], (file) => ({ ...veltraFileRecord(file), name: veltraStr(file.name) }));
  return { items, files, effect_allowed: veltraStr(dt?.effectAllowed), drop_effect: veltraStr(dt?.dropEffect) };
}

function veltraRect(r) {
  return {
    x: veltraNum(r?.x),
    y: veltraNum(r?.y),
    width: veltraNum(r?.width),
    height: veltraNum(r?.height),
    top: veltraNum(r?.top),
    right: veltraNum(r?.right),
    bottom: veltraNum(r?.bottom),
    left: veltraNum(r?.left),
  };
}

// [width, height] of an observed box; engines give a list of sizes or one.
function veltraBoxSize(sizes, fallback) {
  const box = Array.isArray(sizes) ? sizes[0] : sizes;
  if (box) return [veltraNum(box.inlineSize), veltraNum(box.blockSize)];
  return [veltraNum(fallback?.width), veltraNum(fallback?.height)];
}

function veltraResizeFields(entry) {
  return {
    border_box_size: veltraBoxSize(entry.borderBoxSize, entry.contentRect),
    content_box_size: veltraBoxSize(entry.contentBoxSize, entry.contentRect),
    content_rect: veltraRect(entry.contentRect),
  };
}

function veltraVisibleFields(entry) {
  return {
    bounding_client_rect: veltraRect(entry.boundingClientRect),
    intersection_rect: veltraRect(entry.intersectionRect),
    root_bounds: veltraRect(entry.rootBounds),
    intersection_ratio: veltraNum(entry.intersectionRatio),
    is_intersecting: veltraBool(entry.isIntersecting),
    // The observation's wall-clock time: its time stamp counts from the
    // page's time origin.
    time_ms: Math.floor(veltraNum(performance.timeOrigin) + veltraNum(entry.time)),
  };
}

function veltraTouchList(list) {
  return Array.from(list ?? [], (t) => ({
    identifier: veltraInt(t.identifier),
    client_x: veltraNum(t.clientX),
    client_y: veltraNum(t.clientY),
    page_x: veltraNum(t.pageX),
    page_y: veltraNum(t.pageY),
    screen_x: veltraNum(t.screenX),
    screen_y: veltraNum(t.screenY),
    radius_x: veltraNum(t.radiusX),
    radius_y: veltraNum(t.radiusY),
    rotation_angle: veltraNum(t.rotationAngle),
    force: veltraNum(t.force),
  }));
}

function veltraScrollFields(target) {
  const el = target?.nodeType === 9 ? target.documentElement : target;
  return {
    scroll_top: veltraNum(el?.scrollTop),
    scroll_left: veltraNum(el?.scrollLeft),
    scroll_width: veltraNum(el?.scrollWidth),
    scroll_height: veltraNum(el?.scrollHeight),
    client_width: veltraNum(el?.clientWidth),
    client_height: veltraNum(el?.clientHeight),
  };
}

function serializeEvent(event) {
  const data = {};
  if (veltraIs(event, "WheelEvent")) {
    Object.assign(data, {
      delta_x: veltraNum(event.deltaX),
      delta_y: veltraNum(event.deltaY),
      delta_z: veltraNum(event.deltaZ),
      delta_mode: veltraInt(event.deltaMode),
    });
  }
  if (veltraIs(event, "MouseEvent")) Object.assign(data, veltraMouseFields(event));
  if (veltraIs(event, "KeyboardEvent")) Object.assign(data, veltraKeyboardFields(event));
  if (veltraIs(event, "InputEvent")) Object.assign(data, veltraFormFields(event));
  if (veltraIs(event, "PointerEvent")) Object.assign(data, veltraPointerFields(event));
  if (veltraIs(event, "AnimationEvent")) {
    Object.assign(data, {
      animation_name: veltraStr(event.animationName),
      pseudo_element: veltraStr(event.pseudoElement),
      elapsed_time: veltraNum(event.elapsedTime),
    });
  } else if (veltraIs(event, "TransitionEvent")) {
    Object.assign(data, {
      property_name: veltraStr(event.propertyName),
      pseudo_element: veltraStr(event.pseudoElement),
      elapsed_time: veltraNum(event.elapsedTime),
    });
  } else if (veltraIs(event, "CompositionEvent")) {
    data.data = veltraStr(event.data);
  }
  const drag = veltraIs(event, "DragEvent");
  if (drag) {
    Object.assign(data, { mouse: veltraMouseFields(event), data_transfer: veltraDataTransfer(event.dataTransfer) });
  }
  // Focus and clipboard events carry nothing.
  if (veltraIs(event, "CustomEvent")) {
    if (veltraIs(event.detail, "ResizeObserverEntry")) Object.assign(data, veltraResizeFields(event.detail));
    else if (veltraIs(event.detail, "IntersectionObserverEntry")) {
      Object.assign(data, veltraVisibleFields(event.detail));
    }
  }
  if (veltraIs(event, "TouchEvent")) {
    Object.assign(data, {
      ...veltraModifiers(event),
      touches: veltraTouchList(event.touches),
      changed_touches: veltraTouchList(event.changedTouches),
      target_touches: veltraTouchList(event.targetTouches),
    });
  }
  if (veltraFormEventTypes.has(event.type)) Object.assign(data, veltraFormFields(event));
  if (drag) {
    data.files = Array.from(event.dataTransfer?.files ?? [], (file) => ({
      key: veltraStr(file.name),
      file: veltraFileRecord(file),
    }));
  }
  if (event.type === "scroll" || event.type === "scrollend") Object.assign(data, veltraScrollFields(event.target));
  return data;
}
